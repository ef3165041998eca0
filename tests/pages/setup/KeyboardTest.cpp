// SPDX-License-Identifier: GPL-3.0-or-later
// The setup pages with the keyboard alone: Tab visits the entries in reading order, edit
// boxes are named by their labels for screen readers, and a whole setup can be typed.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "pages/setup/SetupPageFixture.h"
#include "platform/DialogIds.h"

namespace {

class SetupKeyboard : public SetupPageTest {
protected:
    // The control ids the focus visits from the page's first control until it leaves the
    // page for the sheet's buttons.
    std::vector<int> TabOrder()
    {
        std::vector<int> ids;
        for (int i = 0; i < 20; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr || !Page()->GetSafeHwnd()->isAncestorOf(focus))
                break;
            ids.push_back(GetDlgCtrlID(focus));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return ids;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Keys(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
};

TEST_F(SetupKeyboard, TabVisitsTheEntriesInReadingOrderAndEachIsNamedByItsLabel)
{
    struct Case {
        SetupPage::Index index;
        std::vector<DlgItemId> order;
    } cases[] = {
        {SetupPage::Host,
         {IDC_HOST_COMPUTER_NAME, IDC_HOST_DOMAIN, IDC_HOST_WORKGROUP, IDC_HOST_DESCRIPTION}},
        {SetupPage::LocalNetwork,
         {IDC_LAN_IP, IDC_LAN_MASK, IDC_LAN_GATEWAY, IDC_LAN_DHCP, IDC_LAN_DHCP_START,
          IDC_LAN_DHCP_END, IDC_LAN_LEASE}},
        {SetupPage::IspDialUp, {IDC_ISP_DIAL_UP, IDC_ISP_USER, IDC_ISP_PASSWORD, IDC_ISP_PHONE}},
        {SetupPage::InternetAddress,
         {IDC_INET_AUTOMATIC, IDC_INET_IP, IDC_INET_MASK, IDC_INET_GATEWAY, IDC_INET_PRIMARY_DNS,
          IDC_INET_SECONDARY_DNS}},
        {SetupPage::Password, {IDC_PASSWORD, IDC_PASSWORD_CONFIRM}},
        {SetupPage::Language, {IDC_LANGUAGE_LIST}},
    };
    ServerSettings record = AcceptedRecord();
    StoreFlag(record.dhcpFlag, true);
    StoreFlag(record.dialUpFlag, true);
    StoreFlag(record.fixedIpFlag, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Open(c.index, record, 1, 5);
        w->sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->sheet.get()));
        EXPECT_EQ(TabOrder(), std::vector<int>(c.order.begin(), c.order.end()));
        for (DlgItemId id : c.order) {
            auto* edit = qobject_cast<QLineEdit*>(Page()->GetDlgItem(id));
            if (edit == nullptr)
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
            ASSERT_NE(a, nullptr);
            const QString field = Page()->GetDlgItemFieldName(id);
            EXPECT_FALSE(field.isEmpty()) << id;
            EXPECT_TRUE(a->text(QAccessible::Name).contains(field))
                << id << " " << a->text(QAccessible::Name).toStdString();
        }
    }
}

TEST_F(SetupKeyboard, AWholeSetupIsTypedWithTabSpaceAndReturn)
{
    ServerSettings record{};
    Open(SetupPage::Host, record, 1, 3);
    w->sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->sheet.get()));

    // Host names: Return in an entry presses the default button, Next.
    Keys("nas");
    Key(Qt::Key_Tab);
    Keys("kx20.lan");
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::LocalNetwork);
    // Local network, DHCP switched on with Space.
    Keys("10.0.0.2");
    Key(Qt::Key_Tab);
    Keys("255.255.255.0");
    Key(Qt::Key_Tab);
    Keys("10.0.0.1");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);
    EXPECT_EQ(F(theSettings.dhcpFlag), "1");
    Key(Qt::Key_Tab);
    Keys("10.0.0.100");
    Key(Qt::Key_Tab);
    Keys("10.0.0.199");
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::IspDialUp);
    // No dial-up: straight on.
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::InternetAddress);
    // The primary DNS, reached past the disabled address entries.
    Key(Qt::Key_Tab);
    Keys("10.0.0.1");
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::Password);
    Keys("secret");
    Key(Qt::Key_Tab);
    Keys("secret");
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::Language);
    Key(Qt::Key_Down); // English -> German
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::Finish);
    EXPECT_TRUE(w->boxes.shown.empty());

    EXPECT_EQ(F(theSettings.hostName), "nas");
    EXPECT_EQ(F(theSettings.localIp), "10.0.0.2");
    EXPECT_EQ(F(theSettings.dhcpEnd), "10.0.0.199");
    EXPECT_EQ(F(theSettings.primaryDns), "10.0.0.1");
    EXPECT_EQ(F(theSettings.adminPassword), "secret");
    EXPECT_EQ(F(theSettings.adminPath), "adming");
}

// Alt and the letter of a button that cannot be pressed now never types that letter into the
// password; once the button can be pressed, the same keys press it.
TEST_F(SetupKeyboard, AMnemonicOfADisabledOrHiddenButtonTypesNothing)
{
    Open(SetupPage::Password, AcceptedRecord(), 1, 7);
    w->sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->sheet.get()));
    auto* password = qobject_cast<QLineEdit*>(Page()->GetDlgItem(IDC_PASSWORD));
    ASSERT_EQ(QApplication::focusWidget(), password);
    ASSERT_FALSE(w->sheet->NextButton()->isEnabled());
    ASSERT_FALSE(w->sheet->FinishButton()->isVisible());
    for (Qt::Key key : {Qt::Key_N, Qt::Key_F}) {
        Key(key, Qt::AltModifier);
        QTest::qWait(150); // longer than a mnemonic's click takes
        EXPECT_EQ(password->text(), QString())
            << "Alt+" << QKeySequence(key).toString().toStdString();
    }
    Key(Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(password->text(), QString());
    EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::Password);
    // Other letters, and letters without Alt, are typed as ever.
    Keys("secret");
    Key(Qt::Key_Tab);
    Keys("secret");
    EXPECT_EQ(password->text(), QStringLiteral("secret"));
    ASSERT_TRUE(w->sheet->NextButton()->isEnabled());
    Key(Qt::Key_N, Qt::AltModifier);
    // A mnemonic clicks its button a moment later, as a click is shown.
    for (int i = 0; i < 100 && w->sheet->GetActiveIndex() != SetupPage::Language; ++i)
        QTest::qWait(10);
    EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::Language);
}

} // namespace
