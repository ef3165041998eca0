// SPDX-License-Identifier: GPL-3.0-or-later
// The ISP dial-up page and the Internet address page: what Next stores (the account only while
// dial-up is on), the order of the Internet address checks, the check boxes that write their flags
// at the click, and the password page passed over for a configured appliance.
#include "pages/setup/SetupPageFixture.h"

#include <cstring>

namespace {

// Opens the dial-up page or the Internet address page on a prepared record, types, and compares
// the global record with what was typed. On both pages a check box writes its flag at the click,
// and the flag decides whether the boxes under it are enabled, stored and checked at Next; Back
// keeps the flag and drops typed texts. The dial-up flag follows its box, while the fixed-address
// flag is the opposite of the automatic-address box. The DNS entries stand outside this switch and
// are checked in either state. The last test follows Next to the password page or the language
// page, depending on the `newServer` value given to Open.
ServerSettings IspRecord(bool dialUp)
{
    ServerSettings r = AcceptedRecord();
    StoreFlag(r.dialUpFlag, dialUp);
    StoreText(r.ispUser, "olduser");
    StoreText(r.ispPassword, "oldpass");
    StoreText(r.ispPhone, "0123");
    return r;
}

class IspPage : public SetupPageTest {};

TEST_F(IspPage, NextStoresTheAccountTextsOnlyWhileDialUpIsOn)
{
    struct Case {
        const char* name;
        bool dialUp;
        const char *user, *password, *phone;
        std::string storedUser, storedPassword, storedPhone;
    } cases[] = {
        {"box cleared: the record keeps its texts", false, "", "", "", "olduser", "oldpass",
         "0123"},
        {"all empty, box ticked", true, "", "", "", "", "", ""},
        {"leading blanks: kept in the password only", true, "  joe", "  pw ", "\t 0800 ", "joe",
         "  pw ", "0800 "},
        {"widest texts", true, "uuuuuuuuuuuuuuuuuuu", "ppppppppppppppppppp", "12345678901234",
         std::string(19, 'u'), std::string(19, 'p'), "12345678901234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(SetupPage::IspDialUp, IspRecord(c.dialUp), 1, 5);
        if (c.dialUp) {
            Type(IDC_ISP_USER, QString::fromLatin1(c.user));
            Type(IDC_ISP_PASSWORD, QString::fromLatin1(c.password));
            Type(IDC_ISP_PHONE, QString::fromLatin1(c.phone));
        }
        w->sheet->PressNext();
        EXPECT_EQ(TakeWarning(), QString());
        EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::InternetAddress);
        EXPECT_EQ(theApp.m_nStep, 6);
        EXPECT_EQ(F(theSettings.ispUser), c.storedUser);
        EXPECT_EQ(F(theSettings.ispPassword), c.storedPassword);
        EXPECT_EQ(F(theSettings.ispPhone), c.storedPhone);
        EXPECT_EQ(F(theSettings.dialUpFlag), c.dialUp ? "1" : "0");
    }
}

// Account texts from the appliance that do not convert or do not fit: with dial-up off the
// disabled boxes are neither checked nor stored, so Next passes and the record keeps its bytes;
// with dial-up on the user can correct them, so Next refuses.
TEST_F(IspPage, AnAccountTextThatCannotBeStoredBlocksNextOnlyWhileDialUpIsOn)
{
    ServerSettings unconvertible = IspRecord(false);
    unconvertible.ispPhone[0] = '\x81'; // no character in CP1252
    ServerSettings unfitting = IspRecord(false);
    std::memset(unfitting.ispPassword, 'p', sizeof unfitting.ispPassword); // no NUL in 20 bytes
    const struct {
        const char* name;
        ServerSettings record;
    } cases[] = {{"a phone number that does not convert", unconvertible},
                 {"a password that does not fit", unfitting}};
    for (const auto& c : cases) {
        for (const bool dialUp : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dialUp ? ", dial-up on" : ", dial-up off"));
            ServerSettings sent = c.record;
            StoreFlag(sent.dialUpFlag, dialUp);
            Open(SetupPage::IspDialUp, sent, 1, 5);
            w->sheet->PressNext();
            if (dialUp) {
                EXPECT_NE(TakeWarning(), QString());
                EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::IspDialUp);
            } else {
                EXPECT_EQ(TakeWarning(), QString());
                EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::InternetAddress);
                EXPECT_EQ(theSettings.Bytes(), sent.Bytes());
            }
        }
    }
}

TEST_F(IspPage, TheDialUpBoxWritesItsFlagAtTheClickAndBackKeepsIt)
{
    Open(SetupPage::IspDialUp, IspRecord(false), 1, 5);
    for (DlgItemId id : {IDC_ISP_PHONE, IDC_ISP_PASSWORD, IDC_ISP_USER})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
    EXPECT_EQ(Edit(IDC_ISP_USER)->text(), QStringLiteral("olduser"));
    EXPECT_EQ(Edit(IDC_ISP_PASSWORD)->echoMode(), QLineEdit::Password);

    // Ticked, a number typed, cleared again: the flag "0" is stored and the number is not.
    Click(IDC_ISP_DIAL_UP);
    EXPECT_EQ(F(theSettings.dialUpFlag), "1");
    for (DlgItemId id : {IDC_ISP_PHONE, IDC_ISP_PASSWORD, IDC_ISP_USER})
        EXPECT_TRUE(Edit(id)->isEnabled()) << id;
    Type(IDC_ISP_PHONE, QStringLiteral("555 1234"));
    Click(IDC_ISP_DIAL_UP);
    EXPECT_EQ(F(theSettings.dialUpFlag), "0");
    w->sheet->PressNext();
    EXPECT_EQ(F(theSettings.ispPhone), "0123");

    // Back: the new flag stays, typed texts are discarded, and the next visit follows the flag.
    w->sheet->PressBack();
    Click(IDC_ISP_DIAL_UP);
    Type(IDC_ISP_USER, QStringLiteral("typed"));
    w->sheet->PressBack();
    EXPECT_EQ(F(theSettings.dialUpFlag), "1");
    EXPECT_EQ(F(theSettings.ispUser), "olduser");
    ASSERT_TRUE(w->sheet->SetActivePage(SetupPage::IspDialUp));
    EXPECT_TRUE(Page()->IsDlgButtonChecked(IDC_ISP_DIAL_UP));
    EXPECT_TRUE(Edit(IDC_ISP_PHONE)->isEnabled());
}

// The three address fields are filled in even for an automatic address, so a test can see that
// Next leaves them alone. The secondary DNS starts empty, which is an accepted value.
ServerSettings InternetRecord(bool fixed)
{
    ServerSettings r = AcceptedRecord();
    StoreFlag(r.fixedIpFlag, fixed);
    StoreText(r.internetIp, "198.51.100.7");
    StoreText(r.internetMask, "255.255.255.0");
    StoreText(r.ispGateway, "198.51.100.1");
    StoreText(r.primaryDns, "198.51.100.53");
    StoreText(r.secondaryDns, "");
    return r;
}

class InternetPage : public SetupPageTest {};

TEST_F(InternetPage, NextStoresThenChecksTheDnsAndTheFixedAddress)
{
    struct Case {
        const char* name;
        bool fixed;
        const char *primary, *secondary, *ip, *mask, *gateway;
        const char* message;
        const char* storedIp;
    } cases[] = {
        {"automatic address, empty secondary", false, "192.0.2.53", "", "", "", "", "",
         "198.51.100.7"},
        {"empty primary even with the automatic address", false, "", "", "", "", "",
         "Please check the Primary DNS.\n", "198.51.100.7"},
        {"broadcast secondary", false, "192.0.2.53", "255.255.255.255", "", "", "",
         "Please check the Secondary DNS.\n", "198.51.100.7"},
        {"automatic: bad address entries neither stored nor checked", false, "192.0.2.53",
         "192.0.2.54", "bad", "bad", "bad", "", "198.51.100.7"},
        {"fixed: empty address before a bad mask", true, "192.0.2.53", "", "", "x", "x",
         "Please check the Internet IP address.\n", ""},
        {"fixed: bad mask", true, "192.0.2.53", "", "192.0.2.9", "255.255.255.256", "",
         "Please check the Subnet Mask.\n", "192.0.2.9"},
        {"fixed: empty gateway", true, "192.0.2.53", "", "192.0.2.9", "255.0.0.0", "",
         "Please check the Gateway.\n", "192.0.2.9"},
        {"fixed: all fine, leading blanks removed", true, " 192.0.2.53", "", "  192.0.2.9",
         "255.0.0.0", "192.0.2.1", "", "192.0.2.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(SetupPage::InternetAddress, InternetRecord(c.fixed), 1, 6);
        Type(IDC_INET_PRIMARY_DNS, QString::fromLatin1(c.primary));
        Type(IDC_INET_SECONDARY_DNS, QString::fromLatin1(c.secondary));
        if (c.fixed) {
            Type(IDC_INET_IP, QString::fromLatin1(c.ip));
            Type(IDC_INET_MASK, QString::fromLatin1(c.mask));
            Type(IDC_INET_GATEWAY, QString::fromLatin1(c.gateway));
        }
        w->sheet->PressNext();
        const QString expected = QString::fromLatin1(c.message);
        EXPECT_EQ(TakeWarning(), expected);
        EXPECT_EQ(w->sheet->GetActiveIndex(),
                  expected.isEmpty() ? SetupPage::Password : SetupPage::InternetAddress);
        EXPECT_EQ(F(theSettings.internetIp), c.storedIp);
        EXPECT_EQ(F(theSettings.primaryDns), TrimLeadingWhiteSpace(c.primary).toStdString());
    }
}

TEST_F(InternetPage, ANeverFilledRecordMeansTheAddressComesFromTheIsp)
{
    ServerSettings zero{};
    Open(SetupPage::InternetAddress, zero, 1, 6);
    EXPECT_TRUE(Page()->IsDlgButtonChecked(IDC_INET_AUTOMATIC));
    for (DlgItemId id : {IDC_INET_IP, IDC_INET_MASK, IDC_INET_GATEWAY})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
    EXPECT_TRUE(Edit(IDC_INET_PRIMARY_DNS)->isEnabled());

    // Cleared: the flag says "1" at once, inverted from the box; Back keeps it.
    Click(IDC_INET_AUTOMATIC);
    EXPECT_EQ(F(theSettings.fixedIpFlag), "1");
    EXPECT_TRUE(Edit(IDC_INET_IP)->isEnabled());
    Type(IDC_INET_IP, QStringLiteral("192.0.2.9"));
    w->sheet->PressBack();
    EXPECT_EQ(F(theSettings.fixedIpFlag), "1");
    EXPECT_EQ(F(theSettings.internetIp), "");
    ASSERT_TRUE(w->sheet->SetActivePage(SetupPage::InternetAddress));
    EXPECT_FALSE(Page()->IsDlgButtonChecked(IDC_INET_AUTOMATIC));
    Click(IDC_INET_AUTOMATIC);
    EXPECT_EQ(F(theSettings.fixedIpFlag), "0");
}

TEST_F(InternetPage, AConfiguredApplianceGoesStraightToTheLanguagePageAndBack)
{
    for (int newServer : {1, 0}) {
        SCOPED_TRACE(newServer);
        Open(SetupPage::InternetAddress, InternetRecord(false), newServer, 6);
        w->sheet->PressNext();
        ASSERT_EQ(w->sheet->GetActiveIndex(),
                  newServer ? SetupPage::Password : SetupPage::Language);
        EXPECT_EQ(theApp.m_nStep, 7);
        EXPECT_EQ(w->StepText(),
                  BuildStepLabel(
                      CDialog::LoadString(newServer ? IDS_STEP_PASSWORD : IDS_STEP_LANGUAGE), 7));
        if (newServer == 0) {
            EXPECT_EQ(theSettings.adminPassword[0], '\0');
            w->sheet->PressBack();
            EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::InternetAddress);
            EXPECT_EQ(theApp.m_nStep, 6);
        }
    }
}

} // namespace
