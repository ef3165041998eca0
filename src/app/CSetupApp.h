// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object: the program's entry and the owner of the values the
// wizard pages hand to one another. All of them are zero at start.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CWinApp.h"
#include "protocol/LoginBlock.h"
#include "protocol/NetInterfaces.h"
#include "protocol/PackageChoice.h"
#include "protocol/ServerSettings.h"
#include "settings/SettingsProfile.h"

class CAllControlsSheet;
class CInstanceGuard;

class CSetupApp : public CWinApp {
public:
    CSetupApp();
    ~CSetupApp() override;

    bool InitInstance() override;

    // Puts every shared member back to zero (tests run many wizards in one process).
    void ResetSharedState();

    int m_bServiceMode = 0;
    int m_nServiceItem = 0;
    std::int32_t m_nServerId = 0;
    std::int32_t m_nServerTag = 0;
    LoginBlock m_login{};
    // The last field of m_login, not a separate value: it is sent with the login.
    LeInt32& m_bNewServer = m_login.newServer;
    int m_bAckedTransfer = 0;
    int m_nStep = 0;
    // Source address (network byte order) of the chosen appliance's discovery reply.
    std::uint32_t m_nServerAddress = 0;

    // The package file chosen for an operation: the firmware update page sets its patch file,
    // the finish page reads it and keeps a file the user picks in its dialog (the record's
    // description may be too short for the path, or hold it in the record's code page).
    PackageChoice m_packageChoice;

    // Where requests go instead of 255.255.255.255 (--broadcast); empty: the default.
    std::vector<std::string> m_broadcastAddresses;
    // The interfaces a discovery is limited to (--interface); empty: every one that can
    // broadcast.
    std::vector<std::string> m_interfaceNames;
    // The interface the chosen appliance answered on; index 0 when requests to it go by the
    // system's routes.
    NetInterface m_serverInterface{};

    // The settings profile of --settings, which fills the pages after the login.
    std::optional<SettingsProfile> m_profile;
    // The record as the appliance sent it at the last login, for the review before Finish.
    ServerSettings m_loginSettings{};

private:
    std::unique_ptr<CInstanceGuard> m_pGuard;
};

extern CSetupApp theApp;

// The one settings record shared by all pages: received at login, edited page by page, sent
// by the finish page.
extern ServerSettings theSettings;
