// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/ResourceIds.h"

// The radio button of each service item on the selection page, in item order.
inline constexpr DlgItemId kSelectionRadios[] = {
    IDC_SELECT_DISK, IDC_SELECT_BACKUP, IDC_SELECT_RESTORE, IDC_SELECT_UPDATE, IDC_SELECT_RESET};
