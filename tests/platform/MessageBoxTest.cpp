// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box of the platform: its default button, text that can be copied, and
// room for the whole caption of a box with a short text.
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "support/ModalHelpers.h"

namespace {

struct Seen {
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextInteractionFlags flags;
    int width = 0;
    int captionWidth = 0;
    int lineHeight = 0;
};

// Shows a real box and answers it with `answer`, noting what it was like.
int ShowAndAnswer(unsigned type, const QString& caption, QMessageBox::StandardButton answer,
                  Seen& seen)
{
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
            return false;
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.flags = box->textInteractionFlags();
        seen.width = box->width();
        seen.captionWidth = box->fontMetrics().horizontalAdvance(caption);
        seen.lineHeight = box->fontMetrics().height();
        box->button(answer)->click();
        return true;
    });
    return Services::MessageBox().Show(nullptr, QStringLiteral("Bind error"), caption, type);
}

TEST(MessageBox, DefaultButtonSelectableTextAndTheWholeCaption)
{
    const QString caption = QStringLiteral("KX20 Setup: a caption longer than its text");
    Seen seen;
    EXPECT_EQ(ShowAndAnswer(MB_OKCANCEL, caption, QMessageBox::Ok, seen), IDOK);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Ok);
    EXPECT_TRUE(seen.flags & Qt::TextSelectableByMouse);
    EXPECT_TRUE(seen.flags & Qt::TextSelectableByKeyboard);
    // Beside the caption, room for a title bar's icon and buttons.
    EXPECT_GE(seen.width, seen.captionWidth + 4 * seen.lineHeight)
        << seen.width << " for a caption of " << seen.captionWidth;

    EXPECT_EQ(ShowAndAnswer(MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, caption,
                            QMessageBox::Cancel, seen),
              IDCANCEL);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);
}

} // namespace
