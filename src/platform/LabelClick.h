// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A check box or radio button without a caption of its own is named by a label beside it;
// a click on that label is a click on the button, as a click on its own caption would be.

class QAbstractButton;
class QLabel;

void ForwardLabelClicks(QLabel* label, QAbstractButton* button);
