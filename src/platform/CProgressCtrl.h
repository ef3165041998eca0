// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A progress bar taken over from a dialog template. The position always lies within the
// range: a step past the upper end starts again from the lower end, an offset stops at the
// ends.

#include "platform/CWnd.h"

class QProgressBar;

class CProgressCtrl : public CWnd {
public:
    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Moves by the step; past the upper end the position wraps to the lower end plus the
    // overshoot. Returns the previous position.
    int StepIt();
    // Moves by `amount`, clamped to the range. Returns the previous position.
    int OffsetPos(int amount);
    // Returns the previous position; the new one is clamped to the range.
    int SetPos(int position);

    int GetPos() const { return m_nPos; }
    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    int GetStep() const { return m_nStep; }

private:
    void Show();
    QProgressBar* Bar() const;

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
};
