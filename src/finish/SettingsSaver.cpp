// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/SettingsSaver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "pages/common/CWizardPage.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "settings/ProfileFile.h"

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SettingsSaver)
};

} // namespace

std::optional<QString> SaveSettingsProfile(QWidget* owner, const ServerSettings& toSend,
                                           ProfileMode mode, const char* codePage)
{
    const QString caption =
        CWizardPage::CaptionText(mode == ProfileMode::Service ? kServiceCaption : kSetupCaption);
    bool withSecrets = false;
    if (HoldsSecrets(toSend, mode)) {
        const int answer = Services::MessageBox().Show(
            owner,
            Text::tr("Save the passwords in the settings file too?\n\n"
                     "Yes: the file holds them as they were typed, and only you can read it.\n"
                     "No: the file holds every other setting; the passwords are typed again when "
                     "the file is used."),
            caption, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer != IDYES && answer != IDNO)
            return std::nullopt;
        withSecrets = answer == IDYES;
    }
    const std::optional<QString> path = Services::FileDialog().GetSaveFileName(
        owner, Text::tr("Settings Files (*.json) |*.json|All Files (*.*) |*.*||"),
        QStringLiteral("json"), QStringLiteral("kx20-settings.json"));
    if (!path)
        return std::nullopt;

    const RecordProfile saved = ProfileOfRecord(toSend, mode, withSecrets, codePage);
    std::string error;
    if (!WriteProfileFile(QFile::encodeName(*path).toStdString(),
                          ProfileJson(saved.profile, codePage), withSecrets, error)) {
        Services::MessageBox().Show(owner,
                                    Text::tr("The settings were not saved: %1.\n\nChoose "
                                             "another file or folder and save again.")
                                        .arg(QString::fromLocal8Bit(error)),
                                    Text::tr("Warning"), MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    QString done = Text::tr("Settings saved to %1").arg(QFileInfo(*path).fileName());
    done += withSecrets ? Text::tr(", with the passwords (only you can read the file).")
                        : Text::tr(", without passwords.");
    if (!saved.left.empty()) {
        QStringList names;
        for (const std::string& name : saved.left)
            names << QString::fromStdString(name);
        done +=
            Text::tr(" Left out, not text in this language: %1.").arg(names.join(Text::tr(", ")));
    }
    return done;
}
