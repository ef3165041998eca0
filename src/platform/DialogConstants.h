// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers shared by every dialog, without Qt: the templates use them as well as the code.

// Standard button ids of dialogs and message boxes.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// States of a check box, as CheckDlgButton takes and IsDlgButtonChecked gives them.
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };
