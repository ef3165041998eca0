#pragma once

#include "pages/service/CSharePage.h"

// Backup of the appliance's disks to a Windows shared folder (operation 2).
class CBackupPage : public CSharePage {
public:
    CBackupPage() : CSharePage(138, kOpBackup) {}

    bool OnSetActive() override;
};
