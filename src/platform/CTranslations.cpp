// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/StringTable.h"
#include "protocol/UserText.h"

namespace {

const char* LanguageOf(int variantId)
{
    // An unknown id and a variant without a language both end in nullptr, which Install takes as
    // English.
    for (const StringVariant& v : StringVariants()) {
        if (v.id == variantId)
            return v.language;
    }
    return nullptr;
}

// The protocol's texts for people, through the translators installed here.
std::string TranslatedUserText(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source).toStdString();
}

} // namespace

CTranslations::CTranslations() = default;

CTranslations::~CTranslations()
{
    Remove();
}

QString CTranslations::QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString CTranslations::OwnTranslationsFolder()
{
    return QStringLiteral(":/i18n");
}

bool CTranslations::Install(int variantId)
{
    Remove();
    SetUserTextLookup(&TranslatedUserText);
    const char* language = LanguageOf(variantId);
    if (language == nullptr || QCoreApplication::instance() == nullptr)
        return true;
    // Without the program's own translation Qt's stays out too: one language in every window.
    auto own = std::make_unique<QTranslator>();
    if (!own->load(QStringLiteral("kx20-setup_") + QLatin1String(language),
                   OwnTranslationsFolder()))
        return true;
    QCoreApplication::installTranslator(own.get());
    m_pOwn = std::move(own);
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(QStringLiteral("qtbase_") + QLatin1String(language), QtTranslationsFolder()))
        return false;
    QCoreApplication::installTranslator(qt.get());
    m_pQt = std::move(qt);
    return true;
}

void CTranslations::Remove()
{
    for (auto* translator : {&m_pQt, &m_pOwn}) {
        if (*translator && QCoreApplication::instance() != nullptr)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}
