// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/CServerListCtrl.h"

// Records the press before the base class reacts to it.
void CServerListCtrl::OnLButtonDown(QPoint point)
{
    m_ptLastClick = point;
    CListCtrl::OnLButtonDown(point);
}
