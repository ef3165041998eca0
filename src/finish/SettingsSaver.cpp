// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/SettingsSaver.h"

#include <QFile>
#include <QFileInfo>

#include "pages/common/CWizardPage.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "settings/ProfileFile.h"

namespace {

// Runs the save in a fixed order: the question about passwords, the file dialog, the conversion of
// the record, the writing and the closing message. The answer to the question goes to both the
// conversion and the writer, so the file's content and the way it is written follow the same
// choice. Cancelling either dialog returns nothing without a message, while a failed write shows
// its reason first.
constexpr const char* kProfileFilter = "Settings Files (*.json) |*.json|All Files (*.*) |*.*||";

} // namespace

std::optional<QString> SaveSettingsProfile(QWidget* owner, const ServerSettings& toSend,
                                           ProfileMode mode, const char* codePage)
{
    const QString caption =
        QString::fromUtf8(mode == ProfileMode::Service ? kServiceCaption : kSetupCaption);
    // Stays false when the record holds no secrets: the question is skipped and the closing
    // message says "without passwords".
    bool withSecrets = false;
    if (HoldsSecrets(toSend, mode)) {
        const int answer = Services::MessageBox().Show(
            owner,
            QStringLiteral("Save the passwords in the settings file too?\n\n"
                           "Yes: the file holds them as they were typed, and only you can read "
                           "it.\nNo: the file holds every other setting; the passwords are typed "
                           "again when the file is used."),
            caption, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        // Only Yes and No go on; Cancel ends the save before a file is chosen. No is the default
        // button, so pressing Enter leaves the passwords out.
        if (answer != IDYES && answer != IDNO)
            return std::nullopt;
        withSecrets = answer == IDYES;
    }
    const std::optional<QString> path = Services::FileDialog().GetSaveFileName(
        owner, QString::fromLatin1(kProfileFilter), QStringLiteral("json"),
        QStringLiteral("kx20-settings.json"));
    if (!path)
        return std::nullopt;

    const RecordProfile saved = ProfileOfRecord(toSend, mode, withSecrets, codePage);
    std::string error;
    if (!WriteProfileFile(QFile::encodeName(*path).toStdString(),
                          ProfileJson(saved.profile, codePage), withSecrets, error)) {
        Services::MessageBox().Show(owner,
                                    QStringLiteral("The settings were not saved: %1.\n\nChoose "
                                                   "another file or folder and save again.")
                                        .arg(QString::fromLocal8Bit(error)),
                                    QStringLiteral("Warning"), MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    QString done = QStringLiteral("Settings saved to %1").arg(QFileInfo(*path).fileName());
    done += withSecrets ? QStringLiteral(", with the passwords (only you can read the file).")
                        : QStringLiteral(", without passwords.");
    // The file is already written here, so settings that had to be left out add a sentence to the
    // success message instead of failing the save.
    if (!saved.left.empty()) {
        QStringList names;
        for (const std::string& name : saved.left)
            names << QString::fromStdString(name);
        done += QStringLiteral(" Left out, not text in this language: %1.")
                    .arg(names.join(QStringLiteral(", ")));
    }
    return done;
}
