// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupProfile.h"

#include <QFile>

#include "app/CSetupApp.h"
#include "platform/Services.h"
#include "settings/CodePage.h"
#include "settings/ProfileFile.h"

bool LoadStartupProfile(const QString& path, bool serviceMode, QString& error)
{
    theApp.m_profile.reset();
    std::string readError;
    const std::optional<std::string> text =
        ReadProfileFile(QFile::encodeName(path).toStdString(), readError);
    if (!text) {
        error = QString::fromLocal8Bit(readError);
        return false;
    }
    ParsedProfile parsed = ParseProfile(*text, CodePageForVariant(Services::Strings().Variant()));
    if (!parsed.profile) {
        error = parsed.problem.TextIn(path);
        return false;
    }
    const bool serviceProfile = parsed.profile->mode == ProfileMode::Service;
    if (serviceProfile != serviceMode) {
        error = serviceProfile
                    ? QStringLiteral("%1 holds the settings of a service operation: start "
                                     "\"kx20-setup service --settings %1\"")
                          .arg(path)
                    : QStringLiteral("%1 holds setup settings: start \"kx20-setup --settings "
                                     "%1\" without the word service")
                          .arg(path);
        return false;
    }
    theApp.m_profile = std::move(parsed.profile);
    return true;
}

void UseProfileAfterLogin(ServerSettings& record)
{
    // Copied first, because ApplyProfile changes `record` in place.
    theApp.m_loginSettings = record;
    if (theApp.m_profile && theApp.m_profile->mode == ProfileMode::Setup)
        ApplyProfile(*theApp.m_profile, record, theApp.m_bNewServer != 0);
}
