// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One wizard runs per user, in one mode. A copy started in the other mode brings the running
// wizard to the front and ends; both say why, since the user asked for something else.

#include <QString>

class QWidget;

// The word a copy gives for its mode: "setup" or "service".
QString ModeWord(bool serviceMode);

// What the copy that ends prints on stderr, when the wizard running is in setup mode
// (`runningService` false) or in service mode.
QString OtherModeRunningText(bool runningService);

// What the running wizard says: the other mode needs this wizard closed first.
QString OtherModeNoticeText(bool runningService);

// Shows that in a message box in front of `window` that does not block it (the wizard may be
// in a network wait); a second request brings the same box forward again.
void ShowOtherModeNotice(QWidget* window, bool runningService);

// The object name of that box.
inline constexpr char kOtherModeNoticeName[] = "otherModeNotice";
