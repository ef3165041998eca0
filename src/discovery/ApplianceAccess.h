// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the server list reaches appliances: it lists the ones a search finds and logs in to the
// one chosen. The real access searches and logs in over the page's transport; a test can
// install one that answers without a network, as it can for message boxes.

#include <cstddef>

class CViewHostPage;

class IApplianceAccess {
public:
    virtual ~IApplianceAccess() = default;
    // The page has become current: opens its transport and lists what a search finds.
    virtual void Activate(CViewHostPage& page) = 0;
    // "Search again" with no search under way: lists anew.
    virtual void SearchAgain(CViewHostPage& page) = 0;
    // Next on `row`, whose version the mode takes: the login to that appliance. True when it
    // accepted the login and theSettings holds its record; false when the page stays, after a
    // message or a cancelled login dialog.
    virtual bool LogIn(CViewHostPage& page, std::size_t row) = 0;
};

IApplianceAccess& ApplianceAccess();
// Replaces the access; nullptr restores the real one. The caller keeps ownership.
void SetApplianceAccess(IApplianceAccess* access);
