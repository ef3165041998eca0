// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/service/CSharePage.h"

// Backup of the appliance's disks to a Windows shared folder (operation 2).
class CBackupPage : public CSharePage {
public:
    CBackupPage() : CSharePage(IDD_BACKUP, kOpBackup) {}

    bool OnSetActive() override;
};
