// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CPropertyPage.h"

// Transfers a page's data on activation and leaving; OnKillActive passes on UpdateData's result,
// and false keeps the page.
bool CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}
