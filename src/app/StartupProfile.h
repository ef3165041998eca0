// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings profile given with --settings: read once at start, before any window, and used
// after every login to fill the pages over the appliance's own values. Both live in theApp
// (m_profile, m_loginSettings).

#include <QString>

#include "protocol/ServerSettings.h"

// Reads and checks the profile at `path` for the mode the wizard runs in, its texts in the
// code page of the texts in use. False, with `error` for the user (naming the file and the
// field), when it cannot be used; theApp then holds no profile.
bool LoadStartupProfile(const QString& path, bool serviceMode, QString& error);

// After a successful login: keeps the record as the appliance sent it (for the review before
// Finish), then writes a setup profile's values over it. Service profiles fill their pages
// when these are shown.
void UseProfileAfterLogin(ServerSettings& record);
