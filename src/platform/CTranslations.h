// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The translations that go with a string variant: the program's own texts outside the string
// tables (kx20-setup_<language>.qm, built from the Qt Linguist sources into the resources under
// :/i18n) and Qt's own (the buttons of its message boxes, its file dialog), read from Qt's
// translations folder. A variant whose language the program has no translation for keeps all
// of them English. Install before the windows are made: texts are translated when a widget is
// built.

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
    // this object installed before. False when the program's translation is there but Qt's own
    // is missing: Qt's texts then stay English, the program's are translated.
    bool Install(int variantId);
    // Takes out what Install put in.
    void Remove();

    // The folder Qt's translations are read from.
    static QString QtTranslationsFolder();
    // The folder of the program's own translations.
    static QString OwnTranslationsFolder();

private:
    std::unique_ptr<QTranslator> m_pOwn;
    std::unique_ptr<QTranslator> m_pQt;
};
