// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

#include "platform/StringTable.h"
#include "platform/TextTranslation.h"

namespace {

// Answers tr() from one of the program's tables.
class CTableTranslator final : public QTranslator {
public:
    explicit CTableTranslator(std::span<const TextTranslation> table) : m_table(table) {}

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        // strcmp must not be given a null pointer.
        if (context == nullptr || sourceText == nullptr)
            return {};
        // Context and source must both match, since the same source text can occur in several
        // contexts; the first match wins.
        for (const TextTranslation& t : m_table) {
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
                return QString::fromUtf8(t.text);
        }
        // A null string tells Qt that this translator has no entry, so the lookup goes on to the
        // other installed translators and finally to the source text.
        return {};
    }
    // The base class judges by a loaded translation file, which this translator never has.
    bool isEmpty() const override { return m_table.empty(); }

private:
    std::span<const TextTranslation> m_table;
};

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

bool CTranslations::Install(int variantId)
{
    // Comes before the language check, so that switching to a variant without a language also
    // brings back English.
    Remove();
    const char* language = LanguageOf(variantId);
    if (language == nullptr)
        return true;
    if (const auto table = FindTextTranslations(language); !table.empty()) {
        m_pOwn = std::make_unique<CTableTranslator>(table);
        // The application does not take ownership; m_pOwn keeps the translator alive while it is
        // installed.
        QCoreApplication::installTranslator(m_pOwn.get());
    }
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(QStringLiteral("qtbase_") + QLatin1String(language), QtTranslationsFolder()))
        return false;
    QCoreApplication::installTranslator(qt.get());
    m_pQt = std::move(qt);
    return true;
}

void CTranslations::Remove()
{
    // Each translator leaves the application before it is destroyed. Empty slots are skipped, so a
    // repeated call does no harm.
    for (auto* translator : {&m_pQt, &m_pOwn}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
}
