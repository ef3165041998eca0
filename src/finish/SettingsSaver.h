// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Save settings…" on the finish page: the record about to be sent, as a settings profile
// file. Passwords go into the file only when the user says so; such a file is readable by its
// owner alone.

#include <QString>
#include <optional>

#include "protocol/ServerSettings.h"
#include "settings/SettingsProfile.h"

class QWidget;

// Asks whether the passwords are saved too (when the record holds any), asks for the file
// and writes it. What to tell the user afterwards on the page, or nothing when the user
// cancelled or the file could not be written (the warning says why).
std::optional<QString> SaveSettingsProfile(QWidget* owner, const ServerSettings& toSend,
                                           ProfileMode mode, const char* codePage);
