// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/service/CSharePage.h"

// Restore of the appliance's disks from a Windows shared folder (operation 3).
class CRestorePage : public CSharePage {
public:
    CRestorePage() : CSharePage(IDD_RESTORE, kOpRestore) {}

    bool OnSetActive() override;
};
