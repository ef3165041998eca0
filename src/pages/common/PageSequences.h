// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two page sequences the wizard sheet runs, by name: each value is the page's index in
// its sequence. CAllControlsSheet adds the pages in this order, the pages name the targets of
// their moves with them, and tests open pages by them.

// The pages both sequences start with, at the same indexes.
namespace CommonPage {
enum Index : int {
    Welcome = 0,
    ServerList = 1,
};
} // namespace CommonPage

// Setup mode: configure a new appliance.
namespace SetupPage {
enum Index : int {
    Welcome = CommonPage::Welcome,
    ServerList = CommonPage::ServerList,
    Host = 2,
    LocalNetwork = 3,
    IspDialUp = 4,
    InternetAddress = 5,
    Password = 6,
    Language = 7,
    Finish = 8,
};
inline constexpr int kCount = 9;
} // namespace SetupPage

// Service mode: maintain an appliance.
namespace ServicePage {
enum Index : int {
    Welcome = CommonPage::Welcome,
    ServerList = CommonPage::ServerList,
    Selection = 2,
    DiskMirror = 3,
    Backup = 4,
    Restore = 5,
    FirmwareUpdate = 6,
    Finish = 7,
};
inline constexpr int kCount = 8;
} // namespace ServicePage
