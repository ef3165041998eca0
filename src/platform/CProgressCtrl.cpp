// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CProgressCtrl.h"

#include <QProgressBar>
#include <algorithm>

// Keeps range, step and position in its own members and copies range and position to the bar
// through Show after each change, so the numbers stay correct even while no bar is attached.
QProgressBar* CProgressCtrl::Bar() const
{
    return qobject_cast<QProgressBar*>(GetSafeHwnd());
}

void CProgressCtrl::Show()
{
    if (QProgressBar* bar = Bar()) {
        bar->setRange(m_nLower, m_nUpper);
        bar->setValue(m_nPos);
    }
}

void CProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = std::max(lower, upper);
    m_nPos = std::clamp(m_nPos, m_nLower, m_nUpper);
    Show();
}

void CProgressCtrl::SetStep(int step)
{
    m_nStep = step;
}

int CProgressCtrl::StepIt()
{
    const int old = m_nPos;
    // 64-bit arithmetic keeps the sums from overflowing. With range 0 to 100, step 30 and position
    // 90, next is 120 and wraps to 20; exactly 100 stays. An empty range is caught first, as it
    // would divide by zero.
    const long long span = static_cast<long long>(m_nUpper) - m_nLower;
    long long next = static_cast<long long>(m_nPos) + m_nStep;
    if (span <= 0)
        next = m_nLower;
    else if (next > m_nUpper)
        next = m_nLower + (next - m_nUpper) % span;
    else if (next < m_nLower)
        next = m_nUpper - (m_nLower - next) % span;
    m_nPos = static_cast<int>(next);
    Show();
    return old;
}

int CProgressCtrl::OffsetPos(int amount)
{
    const int old = m_nPos;
    m_nPos = static_cast<int>(std::clamp(static_cast<long long>(m_nPos) + amount,
                                         static_cast<long long>(m_nLower),
                                         static_cast<long long>(m_nUpper)));
    Show();
    return old;
}

int CProgressCtrl::SetPos(int position)
{
    const int old = m_nPos;
    m_nPos = std::clamp(position, m_nLower, m_nUpper);
    Show();
    return old;
}
