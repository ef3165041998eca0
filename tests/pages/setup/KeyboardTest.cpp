// The setup pages with the keyboard alone: Tab visits the entries in reading order, edit
// boxes are named by their labels for screen readers, and a whole setup can be typed.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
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
        int index;
        std::vector<int> order;
    } cases[] = {
        {kHost, {1015, 1016, 1017, 1018}}, {kLocal, {1012, 1018, 1019, 1033, 1013, 1014, 1015}},
        {kIsp, {1034, 1014, 1013, 1011}},  {kInternet, {1029, 1030, 1031, 1032, 1017, 1015}},
        {kPassword, {1024, 1025}},         {kLanguage, {1156}},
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
        EXPECT_EQ(TabOrder(), c.order);
        for (int id : c.order) {
            auto* edit = qobject_cast<QLineEdit*>(Page()->GetDlgItem(id));
            if (edit == nullptr)
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
            ASSERT_NE(a, nullptr);
            const QString field = FieldNameFromLabel(Page()->GetDlgItemLabel(id));
            EXPECT_FALSE(field.isEmpty()) << id;
            EXPECT_TRUE(a->text(QAccessible::Name).contains(field))
                << id << " " << a->text(QAccessible::Name).toStdString();
        }
    }
}

TEST_F(SetupKeyboard, AWholeSetupIsTypedWithTabSpaceAndReturn)
{
    ServerSettings record{};
    Open(kHost, record, 1, 3);
    w->sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->sheet.get()));

    // Host names: Return in an entry presses the default button, Next.
    Keys("nas");
    Key(Qt::Key_Tab);
    Keys("kx20.lan");
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), kLocal);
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
    ASSERT_EQ(w->sheet->GetActiveIndex(), kIsp);
    // No dial-up: straight on.
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), kInternet);
    // The primary DNS, reached past the disabled address entries.
    Key(Qt::Key_Tab);
    Keys("10.0.0.1");
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), kPassword);
    Keys("secret");
    Key(Qt::Key_Tab);
    Keys("secret");
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), kLanguage);
    Key(Qt::Key_Down); // English -> German
    Key(Qt::Key_Return);
    ASSERT_EQ(w->sheet->GetActiveIndex(), 8);
    EXPECT_TRUE(w->boxes.shown.empty());

    EXPECT_EQ(F(theSettings.hostName), "nas");
    EXPECT_EQ(F(theSettings.localIp), "10.0.0.2");
    EXPECT_EQ(F(theSettings.dhcpEnd), "10.0.0.199");
    EXPECT_EQ(F(theSettings.primaryDns), "10.0.0.1");
    EXPECT_EQ(F(theSettings.adminPassword), "secret");
    EXPECT_EQ(F(theSettings.adminPath), "adming");
}

} // namespace
