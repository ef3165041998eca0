// SPDX-License-Identifier: GPL-3.0-or-later
// The host information page and the local network page: what each activation shows, what Next
// stores and in which order it refuses, the DHCP box, and text that does not fit its field.
#include <QCheckBox>

#include "pages/setup/SetupPageFixture.h"

namespace {

// Opens the host page or the local network page on a prepared record, types into its boxes,
// presses Next or Back, and compares the warning, the active page, the step number and the fields
// of the global record. The record builders fill in known old values, so that a field left alone
// can be told from one that was written. On the host page a text that cannot be converted or does
// not fit stops the whole write, while a missing name is stored as empty and refused afterwards.
// The DHCP box works apart from Next: it writes its flag at the click, and that flag decides
// whether the DHCP entries take part at all.
ServerSettings HostRecord()
{
    ServerSettings r = AcceptedRecord();
    StoreText(r.hostName, "old-host");
    StoreText(r.domainName, "old.lan");
    StoreText(r.workgroup, "OLDWG");
    StoreText(r.description, "old text");
    r.operation = kOpRestore;
    return r;
}

class HostPage : public SetupPageTest {};

TEST_F(HostPage, NextStoresTrimmedTextsThenRefusesTheFirstMissingName)
{
    const QString kana10 = QString(10, QChar(0x30C6)); // 20 bytes in CP932
    struct Case {
        const char* name;
        int variant;
        QString host, domain, workgroup, description;
        const char* message; // "" when Next moves on; otherwise the start of the warning
        std::string storedHost, storedDomain, storedWorkgroup, storedDescription;
    } cases[] = {
        {"leading white space removed, trailing kept", 1033, "  nas  ", "\t\n kx20.lan", " WG",
         "\r\v\f note ", "", "nas  ", "kx20.lan", "WG", "note "},
        {"empty workgroup and description", 1033, "nas", "d", "", "", "", "nas", "d", "", ""},
        {"blanks-only name stored empty", 1033, "   ", "kx20.lan", "", "",
         "Please input the Host Name.\n", "", "kx20.lan", "", ""},
        {"both names missing: the host name first", 1033, "", "", "w", "d",
         "Please input the Host Name.\n", "", "", "w", "d"},
        {"missing domain name", 1033, "nas", " ", "w", "d", "Please input the Domain Name.\n",
         "nas", "", "w", "d"},
        {"widest texts that fit", 1033, QString(19, u'h'), QString(39, u'd'), QString(19, u'w'),
         QString(79, u'x'), "", std::string(19, 'h'), std::string(39, 'd'), std::string(19, 'w'),
         std::string(79, 'x')},
        // Refused whole: nothing of the four is written.
        {"too long in its code page", 1041, kana10, "kx20.lan", "", "",
         "コンピューター名が長すぎます。19文字以内で入力してください。"
         "一部の文字は2文字分として数えます。",
         "old-host", "old.lan", "OLDWG", "old text"},
        {"a character the code page lacks", 1033, "nas", "kx20.lan", "",
         QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"),
         "The Description holds a character that cannot be sent to the appliance "
         "(\u041f). Please use other characters.",
         "old-host", "old.lan", "OLDWG", "old text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedStringVariant variant(c.variant);
        Open(SetupPage::Host, HostRecord(), 1, 3);
        Type(IDC_HOST_COMPUTER_NAME, c.host);
        Type(IDC_HOST_DOMAIN, c.domain);
        Type(IDC_HOST_WORKGROUP, c.workgroup);
        Type(IDC_HOST_DESCRIPTION, c.description);
        w->sheet->PressNext();
        const QString expected = QString::fromUtf8(c.message);
        EXPECT_EQ(TakeWarning(), expected);
        EXPECT_EQ(w->sheet->GetActiveIndex(),
                  expected.isEmpty() ? SetupPage::LocalNetwork : SetupPage::Host);
        EXPECT_EQ(theApp.m_nStep, expected.isEmpty() ? 4 : 3);
        EXPECT_EQ(F(theSettings.hostName), c.storedHost);
        EXPECT_EQ(F(theSettings.domainName), c.storedDomain);
        EXPECT_EQ(F(theSettings.workgroup), c.storedWorkgroup);
        EXPECT_EQ(F(theSettings.description), c.storedDescription);
        // The setup operation is chosen before anything is tested.
        EXPECT_EQ(static_cast<int>(theSettings.operation), kOpSetup);
        // The box of a refused text keeps what was typed.
        if (!expected.isEmpty()) {
            EXPECT_EQ(Edit(IDC_HOST_COMPUTER_NAME)->text(), c.host);
        }
    }
}

TEST_F(HostPage, RecordTextsShowInTheCodePageOfTheStringTable)
{
    ScopedStringVariant japanese(1041);
    ServerSettings record = HostRecord();
    StoreText(record.description, "\x83\x65\x83\x58\x83\x67"); // テスト in CP932
    Open(SetupPage::Host, record, 1, 3);
    EXPECT_EQ(Edit(IDC_HOST_DESCRIPTION)->text(), QStringLiteral("\u30c6\u30b9\u30c8"));
    w->sheet->PressNext();
    EXPECT_EQ(TakeWarning(), QString());
    EXPECT_EQ(F(theSettings.description), "\x83\x65\x83\x58\x83\x67");
}

// The range and the lease are filled in even with the server off, so a test can notice if Next
// overwrites them when it should not.
ServerSettings LocalRecord(bool dhcp)
{
    ServerSettings r = AcceptedRecord();
    StoreText(r.localIp, "10.0.0.2");
    StoreText(r.subnetMask, "255.255.255.0");
    StoreText(r.gateway, "10.0.0.1");
    StoreFlag(r.dhcpFlag, dhcp);
    StoreText(r.dhcpStart, "10.0.0.100");
    StoreText(r.dhcpEnd, "10.0.0.200");
    StoreText(r.dhcpLease, "86400");
    return r;
}

class LocalNetworkPage : public SetupPageTest {};

TEST_F(LocalNetworkPage, NextStoresThenChecksTheAddressesInOrder)
{
    struct Case {
        const char* name;
        bool dhcp;
        const char *ip, *mask, *gateway, *start, *end, *lease;
        const char* message;
        const char *storedIp, *storedStart, *storedLease;
    } cases[] = {
        {"all fine", true, "10.0.0.9", "255.255.255.0", "10.0.0.1", "10.0.0.50", "10.0.0.60",
         "3600", "", "10.0.0.9", "10.0.0.50", "3600"},
        {"empty address wins over a bad mask", false, "", "x", "", "", "", "",
         "Please check the IP address.\n", "", "10.0.0.100", "86400"},
        {"trailing blank kept", false, " 10.0.0.1 ", "255.0.0.0", "10.0.0.254", "", "", "", "",
         "10.0.0.1 ", "10.0.0.100", "86400"},
        {"short, octal and hex forms", false, "10.1", "0377.0.0.0", "0x0a.0.0.1", "", "", "", "",
         "10.1", "10.0.0.100", "86400"},
        {"a mask that is not contiguous passes", false, "10.0.0.9", "255.0.255.0", "10.0.0.1", "",
         "", "", "", "10.0.0.9", "10.0.0.100", "86400"},
        {"a part too large", false, "10.0.0.256", "255.0.0.0", "10.0.0.1", "", "", "",
         "Please check the IP address.\n", "10.0.0.256", "10.0.0.100", "86400"},
        {"bad mask", false, "10.0.0.9", "255.0.0.0.0", "10.0.0.1", "", "", "",
         "Please check the Netmask.\n", "10.0.0.9", "10.0.0.100", "86400"},
        {"broadcast gateway", false, "10.0.0.9", "255.0.0.0", "255.255.255.255", "", "", "",
         "Please check the Gateway.\n", "10.0.0.9", "10.0.0.100", "86400"},
        {"empty gateway", false, "10.0.0.9", "255.0.0.0", "", "", "", "",
         "Please check the Gateway.\n", "10.0.0.9", "10.0.0.100", "86400"},
        {"DHCP off: its entries are neither stored nor checked", false, "10.0.0.9", "255.0.0.0",
         "10.0.0.1", "", "bad", "", "", "10.0.0.9", "10.0.0.100", "86400"},
        {"DHCP on: empty start before a bad end", true, "10.0.0.9", "255.0.0.0", "10.0.0.1", "",
         "bad", "1", "Please check the DHCP starting address.\n", "10.0.0.9", "", "1"},
        {"DHCP on: bad end", true, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.5", "10.0.0.300",
         "1", "Please check the DHCP ending address.\n", "10.0.0.9", "10.0.0.5", "1"},
        {"DHCP on: a lease that is no number", true, "10.0.0.9", "255.0.0.0", "10.0.0.1",
         "10.0.0.5", "10.0.0.6", "  soon", "", "10.0.0.9", "10.0.0.5", "soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(SetupPage::LocalNetwork, LocalRecord(c.dhcp), 1, 4);
        Type(IDC_LAN_IP, QString::fromLatin1(c.ip));
        Type(IDC_LAN_MASK, QString::fromLatin1(c.mask));
        Type(IDC_LAN_GATEWAY, QString::fromLatin1(c.gateway));
        if (c.dhcp) {
            Type(IDC_LAN_DHCP_START, QString::fromLatin1(c.start));
            Type(IDC_LAN_DHCP_END, QString::fromLatin1(c.end));
            Type(IDC_LAN_LEASE, QString::fromLatin1(c.lease));
        }
        w->sheet->PressNext();
        const QString expected = QString::fromLatin1(c.message);
        EXPECT_EQ(TakeWarning(), expected);
        EXPECT_EQ(w->sheet->GetActiveIndex(),
                  expected.isEmpty() ? SetupPage::IspDialUp : SetupPage::LocalNetwork);
        EXPECT_EQ(theApp.m_nStep, expected.isEmpty() ? 5 : 4);
        EXPECT_EQ(F(theSettings.localIp), c.storedIp);
        EXPECT_EQ(F(theSettings.dhcpStart), c.storedStart);
        EXPECT_EQ(F(theSettings.dhcpLease), c.storedLease);
    }
}

TEST_F(LocalNetworkPage, TheDhcpBoxWritesItsFlagAtTheClickAndSetsTheEntries)
{
    ServerSettings record = LocalRecord(false);
    record.dhcpFlag[2] = 'x'; // bytes after the flag's NUL are left alone
    Open(SetupPage::LocalNetwork, record, 1, 4);
    // Off: the entries show the record's texts but take no input.
    EXPECT_FALSE(Page()->IsDlgButtonChecked(IDC_LAN_DHCP));
    for (DlgItemId id : {IDC_LAN_DHCP_START, IDC_LAN_DHCP_END, IDC_LAN_LEASE})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
    EXPECT_EQ(Edit(IDC_LAN_DHCP_START)->text(), QStringLiteral("10.0.0.100"));

    Click(IDC_LAN_DHCP);
    EXPECT_EQ(F(theSettings.dhcpFlag), "1");
    EXPECT_EQ(theSettings.dhcpFlag[2], 'x');
    for (DlgItemId id : {IDC_LAN_DHCP_START, IDC_LAN_DHCP_END, IDC_LAN_LEASE})
        EXPECT_TRUE(Edit(id)->isEnabled()) << id;
    Type(IDC_LAN_IP, QStringLiteral("10.9.9.9"));

    // Back keeps the flag and discards the typed address; the next visit starts enabled.
    w->sheet->PressBack();
    EXPECT_EQ(F(theSettings.dhcpFlag), "1");
    EXPECT_EQ(F(theSettings.localIp), "10.0.0.2");
    ASSERT_TRUE(w->sheet->SetActivePage(SetupPage::LocalNetwork));
    EXPECT_TRUE(Page()->IsDlgButtonChecked(IDC_LAN_DHCP));
    EXPECT_TRUE(Edit(IDC_LAN_DHCP_END)->isEnabled());
    EXPECT_EQ(Edit(IDC_LAN_IP)->text(), QStringLiteral("10.0.0.2"));

    Click(IDC_LAN_DHCP);
    EXPECT_EQ(F(theSettings.dhcpFlag), "0");
    EXPECT_FALSE(Edit(IDC_LAN_LEASE)->isEnabled());
}

TEST_F(LocalNetworkPage, EveryActivationShowsTheRecordNotWhatWasTypedBeforeBack)
{
    Open(SetupPage::LocalNetwork, LocalRecord(true), 1, 4);
    Type(IDC_LAN_IP, QStringLiteral("10.9.9.9"));
    Type(IDC_LAN_LEASE, QStringLiteral("60"));
    w->sheet->PressBack();
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::Host);
    EXPECT_EQ(theApp.m_nStep, 3);
    EXPECT_EQ(F(theSettings.localIp), "10.0.0.2");
    EXPECT_EQ(Edit(IDC_HOST_COMPUTER_NAME)->text(), QStringLiteral("kx20"));
    w->sheet->PressNext();
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::LocalNetwork);
    EXPECT_EQ(Edit(IDC_LAN_IP)->text(), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(Edit(IDC_LAN_LEASE)->text(), QStringLiteral("86400"));
}

TEST_F(LocalNetworkPage, AnyFirstByteButOneMeansTheDhcpServerIsOff)
{
    ServerSettings record = LocalRecord(false);
    std::memcpy(record.dhcpFlag, "yes1", 5);
    Open(SetupPage::LocalNetwork, record, 1, 4);
    EXPECT_FALSE(Page()->IsDlgButtonChecked(IDC_LAN_DHCP));
    Type(IDC_LAN_DHCP_START, QString());
    w->sheet->PressNext();
    EXPECT_EQ(TakeWarning(), QString());
    EXPECT_EQ(F(theSettings.dhcpStart), "10.0.0.100");
    EXPECT_EQ(std::string(theSettings.dhcpFlag, 5), std::string("yes1\0", 5));
}

} // namespace
