// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The translations that go with a string variant: the program's own texts outside the string
// tables (TextTranslation.h) and Qt's own (the buttons of its message boxes, its file dialog),
// read from Qt's translations folder. A variant without a language keeps all of them English.
// Install before the windows are made: texts are translated when a widget is built.

#include <QString>
#include <memory>

class QTranslator;

class CTranslations {
public:
    CTranslations();
    ~CTranslations();
    CTranslations(const CTranslations&) = delete;
    CTranslations& operator=(const CTranslations&) = delete;

    // Installs the translations of variant `variantId` into the application, in place of those
    // this object installed before. False when the variant has a language but Qt's own
    // translation of it is missing: Qt's texts then stay English, the program's are translated.
    bool Install(int variantId);
    // Takes out what Install put in.
    void Remove();

    // The folder Qt's translations are read from.
    static QString QtTranslationsFolder();

private:
    std::unique_ptr<QTranslator> m_pOwn;
    std::unique_ptr<QTranslator> m_pQt;
};
