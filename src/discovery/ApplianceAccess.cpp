// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/ApplianceAccess.h"

#include "discovery/CViewHostPage.h"

namespace {

class LanAccess final : public IApplianceAccess {
public:
    void Activate(CViewHostPage& page) override
    {
        page.OpenTransport();
        page.DiscoverServers();
    }
    void SearchAgain(CViewHostPage& page) override { page.DiscoverServers(); }
    bool LogIn(CViewHostPage& page, std::size_t row) override { return page.Login(row); }
};

LanAccess g_lan;
IApplianceAccess* g_access = nullptr;

} // namespace

IApplianceAccess& ApplianceAccess()
{
    return g_access != nullptr ? *g_access : g_lan;
}

void SetApplianceAccess(IApplianceAccess* access)
{
    g_access = access;
}
