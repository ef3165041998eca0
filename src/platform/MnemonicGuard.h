// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Alt and a letter that underlines a button that cannot be pressed now (disabled or hidden)
// would reach the focused field as that letter, and type it into a name or a password. In a
// guarded window such a key press is swallowed; live mnemonics work as before.

class QWidget;

// Guards `window` for as long as it exists.
void GuardMnemonics(QWidget* window);
