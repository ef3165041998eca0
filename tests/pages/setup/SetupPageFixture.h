// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A setup-mode wizard shown offscreen on one of the setup pages, activated with a chosen
// record, with answering message boxes.

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "platform/CPropertySheet.h"
#include "support/WizardFixture.h"

class SetupPageTest : public ::testing::Test {
protected:
    // Shows page `index` with `record` in theSettings and `step` as the step counter.
    void Open(SetupPage::Index index, const ServerSettings& record = AcceptedRecord(),
              int newServer = 1, int step = 4)
    {
        w.reset(); // its message box fake goes before the next one is installed
        w = std::make_unique<WizardFixture>(QStringLiteral("kx20-setup"));
        theApp.m_bNewServer = newServer;
        theSettings = record;
        theApp.m_nStep = step;
        ASSERT_TRUE(w->sheet->SetActivePage(index));
        ASSERT_EQ(w->sheet->GetActiveIndex(), index);
    }
    void TearDown() override { w.reset(); }

    CPropertyPage* Page() const { return w->Page(); }
    QLineEdit* Edit(DlgItemId id) const { return qobject_cast<QLineEdit*>(Page()->GetDlgItem(id)); }
    // Replaces the text of edit box `id` as typing would.
    void Type(DlgItemId id, const QString& text) const
    {
        QLineEdit* edit = Edit(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->clear();
        edit->insert(text);
    }
    // Clicks a check box on its indicator.
    void Click(DlgItemId id) const
    {
        QWidget* box = Page()->GetDlgItem(id);
        ASSERT_NE(box, nullptr) << id;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    bool NextEnabled() const { return (w->sheet->GetWizardButtons() & PSWIZB_NEXT) != 0; }

    // The text of the one warning shown since the last call (caption "Warning", exclamation
    // icon), or an empty text when none was shown.
    QString TakeWarning()
    {
        if (w->boxes.shown.empty())
            return {};
        EXPECT_EQ(w->boxes.shown.size(), 1u);
        const ShownMessage box = w->boxes.shown.back();
        EXPECT_EQ(box.caption, WarningCaption());
        EXPECT_EQ(box.type, static_cast<unsigned>(MB_ICONEXCLAMATION));
        w->boxes.shown.clear();
        return box.text;
    }

    std::unique_ptr<WizardFixture> w;
};

// A stored text field as a string.
template <std::size_t N> std::string F(const char (&field)[N])
{
    return std::string(FieldText(field));
}
