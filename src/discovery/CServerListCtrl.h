// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include "platform/CListCtrl.h"

// The server list: remembers where the left button was last pressed, because the row the user
// chose is the row under that press, whatever the keyboard does afterwards.
class CServerListCtrl : public CListCtrl {
public:
    // Client coordinates of the last left-button press; before the first it lies on no row.
    QPoint m_ptLastClick{-1, -1};

protected:
    void OnLButtonDown(QPoint point) override;
};
