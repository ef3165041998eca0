#include "discovery/CServerListCtrl.h"

void CServerListCtrl::OnLButtonDown(QPoint point)
{
    m_ptLastClick = point;
    CListCtrl::OnLButtonDown(point);
}
