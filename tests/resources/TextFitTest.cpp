// SPDX-License-Identifier: GPL-3.0-or-later
// Every text a page shows fits its control in every language variant: nothing is cut
// off or drawn past its field.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "discovery/CViewHostPage.h"
#include "discovery/SearchReport.h"
#include "finish/ApplyStatus.h"
#include "platform/CDialogBuilder.h"
#include "platform/DialogIds.h"
#include "support/TestInterface.h"
#include "support/WizardFixture.h"

namespace {

// Problems of one shown page, one line each.
QStringList Overflows(const QWidget* page)
{
    QStringList problems;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        const int id = GetDlgCtrlID(w);
        if (id == 0 || !w->isVisibleTo(page))
            continue;
        const QFontMetrics fm(w->font());
        QString text;
        bool fits = true;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            const QRect room = label->contentsRect();
            const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::AlignLeft;
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
            fits = need.height() <= room.height() && need.width() <= room.width();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
            fits = text.isEmpty() || button->sizeHint().width() <= button->width();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            text = group->title();
            fits = fm.horizontalAdvance(text) + 2 * fm.averageCharWidth() <= group->width();
        }
        if (!fits)
            problems << QStringLiteral("control %1 \"%2\"").arg(id).arg(text.left(40));
    }
    return problems;
}

class TextFit : public ::testing::TestWithParam<int> {};

TEST_P(TextFit, EveryPageInEveryModeShowsItsTextsWhole)
{
    ScopedStringVariant variant(GetParam()); // with the translations of the other texts
    for (bool serviceMode : {false, true}) {
        ForEachActivatedPage(serviceMode, [&](CWizardPage* page) {
            const QStringList problems = Overflows(page->GetSafeHwnd());
            EXPECT_TRUE(problems.isEmpty())
                << "variant " << GetParam() << " page " << page->GetTemplateId() << ": "
                << problems.join(QStringLiteral("; ")).toStdString();
        });
    }

    // The login dialog with its texts.
    const DlgTemplate* login = FindDialogTemplate(IDD_LOGIN);
    ASSERT_NE(login, nullptr);
    QWidget dialog;
    CDialogBuilder::Build(*login, &dialog);
    const std::pair<int, int> texts[] = {{IDC_LOGIN_USER_LABEL, IDS_LOGIN_USER_LABEL},
                                         {IDC_LOGIN_PASSWORD_LABEL, IDS_PASSWORD_LABEL},
                                         {IDOK, IDS_LOGIN_OK},
                                         {IDCANCEL, IDS_LOGIN_CANCEL}};
    // The appliance it names, with a long host name.
    qobject_cast<QLabel*>(FindDlgItem(&dialog, IDC_LOGIN_APPLIANCE))
        ->setText(QCoreApplication::translate("CViewHostPage", "Appliance: %1 (%2)")
                      .arg(QStringLiteral("fileserver-second-floor-accounting-dept"),
                           QStringLiteral("192.168.100.123")));
    for (const auto& [control, string] : texts) {
        QWidget* w = FindDlgItem(&dialog, control);
        ASSERT_NE(w, nullptr) << control;
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(CDialog::LoadString(string));
        else if (auto* button = qobject_cast<QPushButton*>(w))
            button->setText(CDialog::LoadString(string));
    }
    const QStringList problems = Overflows(&dialog);
    EXPECT_TRUE(problems.isEmpty()) << "login dialog: " << problems.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Variants, TextFit, ::testing::Values(1033, 1028, 1031, 1040, 1041));

// When nothing answered, what the server list says below the list fits its room, also for a
// computer with many networks (cable, Wi-Fi, a container bridge without link, a VM bridge).
TEST_P(TextFit, TheServerListSaysWhatItSearchedWithinItsRoom)
{
    ScopedStringVariant variant(GetParam());
    SearchPlan many;
    many.via = {TestInterface(7, "enp0s31f6", "192.168.100.123", true, true, true),
                TestInterface(7, "wlp0s20f3", "192.168.178.201", true, true, true),
                TestInterface(7, "br-0123456789ab", "172.18.0.1", true, false, true),
                TestInterface(7, "virbr0", "192.168.122.1", true, false, true)};
    SearchPlan limited = many;
    limited.via.resize(1);
    limited.refused = {"wwan0: has no IPv4 address"};
    SearchPlan none;
    none.routed = true;
    ForEachActivatedPage(false, [&](CWizardPage* page) {
        if (page->GetTemplateId() != IDD_SERVER_LIST)
            return;
        // Nothing was found: no row, so none is chosen.
        static_cast<CViewHostPage*>(page)->m_list.DeleteAllItems();
        for (const SearchPlan* plan : {&many, &limited, &none}) {
            page->SetDlgItemText(IDC_LIST_STATUS, NothingFoundText(*plan, {}));
            const QStringList problems = Overflows(page->GetSafeHwnd());
            EXPECT_TRUE(problems.isEmpty())
                << "variant " << GetParam() << ": " << problems.join("; ").toStdString();
        }
    });
}

// The finish page's status line at its longest texts: the wait of a disk service (the longest
// limit, past an hour, with its second line), a transfer of a large package, the page after an
// error. Each wraps within the line's room at the window's first size.
TEST_P(TextFit, TheFinishPageStatusLineShowsItsLongestTextsWhole)
{
    ScopedStringVariant variant(GetParam());
    using std::chrono::seconds;
    const QString texts[] = {
        WaitStatus(seconds(9499), ResultWaitLimit(kOpDiskService), true),
        WaitStatus(seconds(804), ResultWaitLimit(kOpSetup), false),
        WaitStatus(seconds(35999), ResultWaitLimit(kOpFirmwareUpdate), true),
        TransferStatus(1536LL * 1024 * 1024, 2047LL * 1024 * 1024, seconds(5400)),
        RetryStatus(),
    };
    ForEachActivatedPage(false, [&](CWizardPage* page) {
        if (page->GetTemplateId() != IDD_FINISH)
            return;
        for (const QString& text : texts) {
            page->SetDlgItemText(IDC_FINISH_STATUS, text);
            const QStringList problems = Overflows(page->GetSafeHwnd());
            EXPECT_TRUE(problems.isEmpty())
                << "variant " << GetParam() << ": " << problems.join("; ").toStdString();
        }
    });
}

// With the Japanese table (and the program's Japanese translations, which come with it) every
// text a page shows is Japanese: no control is left with the English text of its template.
TEST(PageTexts, NoControlKeepsItsEnglishTemplateTextInJapanese)
{
    ScopedStringVariant japanese(1041);
    ForEachActivatedPage(false, [](CWizardPage* page) {
        const DlgTemplate* t = FindDialogTemplate(page->GetTemplateId());
        ASSERT_NE(t, nullptr);
        for (const DlgControl& c : t->controls) {
            const QString english = QString::fromUtf8(c.text != nullptr ? c.text : "");
            // Fixed marks such as "%" have no words to translate.
            if (c.id <= 0 || !english.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
                continue;
            EXPECT_NE(page->GetDlgItemText(c.id), english)
                << "page " << t->id << " control " << c.id << " still shows its template text";
        }
    });
}

} // namespace
