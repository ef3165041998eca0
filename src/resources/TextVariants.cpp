// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/TextVariants.h"

#include <QtGlobal>

const std::vector<StringVariant>& StringVariants()
{
    static const std::vector<StringVariant> variants = {
        {1028, "1028", "zh_TW"}, {1031, "1031", "de"}, {1040, "1040", "it"},
        {1041, "1041", "ja"},    {1033, "english"},
    };
    return variants;
}

int VariantForLocale(const QString& locale)
{
    // "ll_CC.codeset@modifier": compare language and country only.
    QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    const QString lang = name.section(u'_', 0, 0).toLower();
    // "de_DE.UTF-8" gives "de" and "DE"; a bare "ja" leaves the country empty.
    const QString country = name.section(u'_', 1, 1).toUpper();
    // Chinese needs the country too: "zh_CN" or plain "zh" ends at 1033.
    if (lang == u"zh" && country == u"TW")
        return 1028;
    if (lang == u"de")
        return 1031;
    if (lang == u"it")
        return 1040;
    if (lang == u"ja")
        return 1041;
    return 1033;
}

QString MessagesLocaleFromEnvironment()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        // An empty variable counts as unset, so the next one is tried.
        if (!value.isEmpty())
            return value;
    }
    return {};
}
