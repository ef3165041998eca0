// SPDX-License-Identifier: GPL-3.0-or-later
// The record's rules in one place: a value a page refuses at Next is refused in a settings
// profile with the same words, naming its field; and a profile given at start fills the pages
// after the login, over the appliance's own values.
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "pages/service/ServiceWizard.h"
#include "settings/CodePage.h"

namespace {

using json = nlohmann::ordered_json;

// A setup wizard logged in (pretended) to an appliance that reported AcceptedRecord(), with
// `profile` given at start.
struct SetupWizard : WizardFixture {
    explicit SetupWizard(std::optional<SettingsProfile> profile = std::nullopt, int newServer = 1)
        : WizardFixture(QStringLiteral("kx20-setup"))
    {
        PretendServerForTest(AcceptedServer(newServer));
        theApp.m_profile = std::move(profile);
        sheet->PressNext();
        sheet->PressNext();
    }
};

// Types `text` into edit box `id` of the current page, key by key.
void Type(WizardFixture& w, DlgItemId id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(w.Page()->GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->clear();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void ClickBox(WizardFixture& w, DlgItemId id)
{
    QWidget* box = w.Page()->GetDlgItem(id);
    ASSERT_NE(box, nullptr) << id;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Turns the record into a string of raw bytes, NULs included, so that two records can be compared
// whole in one EXPECT_EQ.
std::string BytesOfRecord(const ServerSettings& s)
{
    const auto bytes = s.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The nested braces become a JSON object because each inner pair starts with a string; `fields` is
// moved in as it is.
json Profile(const char* mode, json fields)
{
    return {{"version", 1}, {"mode", mode}, {"fields", std::move(fields)}};
}

// A profile that does not parse is recorded as a failure with its message, and an empty profile is
// returned so that the calling test can go on without reading an empty optional.
SettingsProfile Parsed(const json& doc)
{
    ParsedProfile parsed = ParseProfile(doc.dump(), "CP1252");
    EXPECT_TRUE(parsed.profile) << parsed.problem.Text().toStdString();
    return parsed.profile.value_or(SettingsProfile{});
}

using Typed = std::vector<std::pair<DlgItemId, const char*>>;

struct Rule {
    int item;            // a service item (0 to 3), or -1 for the setup page `page`
    int page;            // setup page index
    DlgItemId click;     // a check box clicked first, 0: none
    Typed typed;         // in order, the tested box last
    json fields;         // the same value in a profile
    const char* field;   // the field the profile's refusal names
    const char* message; // the page's warning
};

Rule SetupRule(SetupPage::Index page, DlgItemId click, Typed typed, json fields, const char* field,
               const char* message)
{
    return {-1, page, click, std::move(typed), std::move(fields), field, message};
}

// Page and click stay 0: PageWarning() reaches the page through the item and clicks nothing.
Rule ServiceRule(int item, Typed typed, json fields, const char* field, const char* message)
{
    return {item, 0, 0, std::move(typed), std::move(fields), field, message};
}

// The warning Next shows with the rule's input on its page.
QString PageWarning(const Rule& r)
{
    std::unique_ptr<WizardFixture> w;
    if (r.item < 0) {
        w = std::make_unique<SetupWizard>();
        // The page is opened directly, so no earlier page can refuse its values first and put up
        // another warning.
        EXPECT_TRUE(w->sheet->SetActivePage(r.page));
    } else {
        auto service = std::make_unique<ServiceWizard>();
        service->Choose(r.item);
        w = std::move(service);
    }
    // The click comes before the typing because some rules hold only with the box checked: the
    // DHCP starting address is tested only with DHCP on.
    if (r.click != 0)
        ClickBox(*w, r.click);
    for (const auto& [id, text] : r.typed)
        Type(*w, id, QString::fromUtf8(text));
    // Warnings from opening the page or choosing the item are dropped, so that the count below is
    // of this press alone.
    w->boxes.shown.clear();
    w->sheet->PressNext();
    EXPECT_EQ(w->boxes.shown.size(), 1u);
    // The count above does not stop the function, so an empty list has to be handled here before
    // back() is called on it.
    return w->boxes.shown.empty() ? QString() : w->boxes.shown.back().text;
}

TEST(SharedRules, APageAndAProfileRefuseTheSameValueInTheSameWords)
{
    // What a backup or restore page needs besides the tested box.
    const auto share = [](DlgItemId id, const char* text) {
        return Typed{{IDC_SHARE_COMPUTER, "backup-pc"},
                     {IDC_SHARE_ADDRESS, "10.0.0.5"},
                     {IDC_SHARE_FOLDER, "archive"},
                     {id, text}};
    };
    const char* const twentyBytes = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                                    "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";
    const Rule rules[] = {
        SetupRule(SetupPage::Host, 0, {{IDC_HOST_COMPUTER_NAME, "   "}}, {{"hostName", "   "}},
                  "hostName", "Please input the Host Name.\n"),
        SetupRule(SetupPage::Host, 0, {{IDC_HOST_DOMAIN, ""}}, {{"domainName", ""}}, "domainName",
                  "Please input the Domain Name.\n"),
        SetupRule(SetupPage::Host, 0, {{IDC_HOST_DESCRIPTION, "Caf\u0101 files"}},
                  {{"description", "Caf\u0101 files"}}, "description",
                  "The Description holds a character that cannot be sent to the appliance "
                  "(\u0101). Please use other characters."),
        SetupRule(SetupPage::LocalNetwork, 0, {{IDC_LAN_IP, "192.168.1.300"}},
                  {{"localIp", "192.168.1.300"}}, "localIp", "Please check the IP address.\n"),
        SetupRule(SetupPage::LocalNetwork, 0, {{IDC_LAN_GATEWAY, "255.255.255.255"}},
                  {{"gateway", "255.255.255.255"}}, "gateway", "Please check the Gateway.\n"),
        SetupRule(SetupPage::LocalNetwork, IDC_LAN_DHCP, {{IDC_LAN_DHCP_START, ""}},
                  {{"dhcpFlag", true}, {"dhcpStart", ""}}, "dhcpStart",
                  "Please check the DHCP starting address.\n"),
        SetupRule(SetupPage::IspDialUp, IDC_ISP_DIAL_UP, {{IDC_ISP_PASSWORD, "p\u0101ss"}},
                  {{"dialUpFlag", true}, {"ispPassword", "p\u0101ss"}}, "ispPassword",
                  "The Password holds a character that cannot be sent to the appliance. Please "
                  "use other characters."),
        SetupRule(SetupPage::InternetAddress, 0, {{IDC_INET_PRIMARY_DNS, ""}}, {{"primaryDns", ""}},
                  "primaryDns", "Please check the Primary DNS.\n"),
        SetupRule(SetupPage::InternetAddress, 0, {{IDC_INET_SECONDARY_DNS, "1.2.3.4.5"}},
                  {{"secondaryDns", "1.2.3.4.5"}}, "secondaryDns",
                  "Please check the Secondary DNS.\n"),
        SetupRule(SetupPage::InternetAddress, IDC_INET_AUTOMATIC, {{IDC_INET_IP, "x"}},
                  {{"fixedIpFlag", true}, {"internetIp", "x"}}, "internetIp",
                  "Please check the Internet IP address.\n"),
        ServiceRule(1, share(IDC_SHARE_COMPUTER, " "), {{"operation", 2}, {"hostName", " "}},
                    "hostName", "Please Input the Host Name and the Folder Name. \n"),
        ServiceRule(2, share(IDC_SHARE_ADDRESS, "10.0.0.256"),
                    {{"operation", 3}, {"localIp", "10.0.0.256"}}, "localIp",
                    "Please check the IP address.\n"),
        ServiceRule(1, share(IDC_SHARE_FOLDER, twentyBytes),
                    {{"operation", 2}, {"workgroup", twentyBytes}}, "workgroup",
                    "The Sharing Folder Name is too long: at most 19 characters."),
        ServiceRule(0, {{IDC_DISK_USERS, "50"}}, {{"operation", 1}, {"hostName", "0.50"}},
                    "hostName, localIp, subnetMask",
                    "The ratio of hard disk partition was incorrect! "),
        ServiceRule(3, {{IDC_UPDATE_FILE, ""}}, {{"operation", 4}, {"description", ""}},
                    "description", "Please input the patch file.\n"),
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.message);
        EXPECT_EQ(PageWarning(r).toStdString(), r.message);
        const ParsedProfile parsed =
            ParseProfile(Profile(r.item < 0 ? "setup" : "service", r.fields).dump(), "CP1252");
        ASSERT_FALSE(parsed.profile);
        EXPECT_EQ(parsed.problem.field, r.field);
        EXPECT_EQ(parsed.problem.message.toStdString(), r.message);
    }
}

TEST(StartupProfile, SetupPagesShowTheProfileOverTheAppliancesValues)
{
    // The fields are spread over all the setup pages, and domainName is left out on purpose, to
    // show the appliance's value coming through. The leading blank of ispPassword must survive, as
    // passwords are not trimmed.
    const SettingsProfile profile = Parsed(Profile("setup", {{"hostName", "from-profile"},
                                                             {"localIp", "127.0.0.9"},
                                                             {"dhcpFlag", true},
                                                             {"dhcpStart", "127.0.0.100"},
                                                             {"dhcpEnd", "127.0.0.199"},
                                                             {"ispPassword", " dial"},
                                                             {"adminPassword", "Admin pass 1"},
                                                             {"language", 850},
                                                             {"adminPath", "adming"}}));
    // The same profile goes first to a new appliance and then to a configured one; the two runs
    // differ in the password page and in the stored administrator password.
    for (int newServer : {1, 0}) {
        SCOPED_TRACE(newServer);
        SetupWizard w(profile, newServer);
        ASSERT_EQ(w.Template(), IDD_HOST);
        // The record as received stays untouched by the profile, so that later changes can still
        // be told from what the appliance sent.
        EXPECT_EQ(BytesOfRecord(theApp.m_loginSettings), BytesOfRecord(AcceptedRecord()));
        EXPECT_EQ(w.Page()->GetDlgItemText(IDC_HOST_COMPUTER_NAME), QStringLiteral("from-profile"));
        // The appliance's own value where the profile names none.
        EXPECT_EQ(w.Page()->GetDlgItemText(IDC_HOST_DOMAIN), QStringLiteral("kx20.lan"));
        w.sheet->PressNext();
        ASSERT_EQ(w.Template(), IDD_LAN);
        EXPECT_EQ(w.Page()->GetDlgItemText(IDC_LAN_IP), QStringLiteral("127.0.0.9"));
        EXPECT_EQ(w.Page()->IsDlgButtonChecked(IDC_LAN_DHCP), BST_CHECKED);
        EXPECT_EQ(w.Page()->GetDlgItemText(IDC_LAN_DHCP_END), QStringLiteral("127.0.0.199"));
        w.sheet->PressNext();
        EXPECT_EQ(w.Page()->GetDlgItemText(IDC_ISP_PASSWORD), QStringLiteral(" dial"));
        // This press leaves the dial-up page for the internet page. The next one leads to the
        // password page on a new appliance and straight to the language page on a configured one.
        w.sheet->PressNext();
        w.sheet->PressNext();
        if (newServer == 1) {
            // The password comes up typed twice, and Next can be pressed.
            ASSERT_EQ(w.Template(), IDD_PASSWORD);
            EXPECT_EQ(w.Page()->GetDlgItemText(IDC_PASSWORD), QStringLiteral("Admin pass 1"));
            EXPECT_EQ(w.Page()->GetDlgItemText(IDC_PASSWORD_CONFIRM),
                      QStringLiteral("Admin pass 1"));
            // The buttons are a set of bits, so Next is tested by its own bit and not by comparing
            // the whole value.
            EXPECT_TRUE(w.sheet->GetWizardButtons() & PSWIZB_NEXT);
            w.sheet->PressNext();
        }
        ASSERT_EQ(w.Template(), IDD_LANGUAGE);
        // Code page 850 is shared by English, German and Italian; the administration path "adming"
        // is what selects German.
        EXPECT_EQ(w.sheet->m_languagePage.m_list.GetCurSel(), 3); // German
        w.sheet->PressNext();
        ASSERT_EQ(w.Template(), IDD_FINISH);
        // The streamed text is evaluated only when the check fails, that is when a box was shown,
        // so index 0 exists then.
        EXPECT_TRUE(w.boxes.shown.empty()) << w.boxes.shown[0].text.toStdString();
        // By now each page has stored its boxes on Next, so these values show that the profile
        // went through the pages and into the record to be sent.
        EXPECT_EQ(FieldText(theSettings.hostName), "from-profile");
        EXPECT_EQ(FieldText(theSettings.dhcpStart), "127.0.0.100");
        EXPECT_EQ(FieldText(theSettings.adminPath), "adming");
        EXPECT_EQ(static_cast<int>(theSettings.language), 850);
        // A configured appliance keeps its administrator password.
        EXPECT_EQ(FieldText(theSettings.adminPassword), newServer == 1 ? "Admin pass 1" : "");
    }
}

TEST(StartupProfile, AServiceProfileChoosesItsItemAndFillsItsPage)
{
    struct Case {
        json fields;
        int templateId;
        std::vector<std::pair<DlgItemId, const char*>> shown; // box and text on the page
    } cases[] = {
        {{{"operation", 2},
          {"hostName", "backup-pc"},
          {"localIp", "10.0.0.5"},
          {"workgroup", "archive"},
          {"ispPassword", " share pw"}},
         IDD_BACKUP,
         {{IDC_SHARE_COMPUTER, "backup-pc"},
          {IDC_SHARE_ADDRESS, "10.0.0.5"},
          {IDC_SHARE_FOLDER, "archive"},
          {IDC_SHARE_USER, ""}, // not in the profile: empty as ever
          {IDC_SHARE_PASSWORD, " share pw"}}},
        {{{"operation", 3}, {"hostName", "pc"}, {"localIp", "10.1"}, {"workgroup", "archive"}},
         IDD_RESTORE,
         {{IDC_SHARE_ADDRESS, "10.1"}, {IDC_SHARE_USER, ""}, {IDC_SHARE_PASSWORD, ""}}},
        {{{"operation", 1},
          {"mirrorFlag", false},
          {"cleanDiskFlag", true},
          {"hostName", "0.70"},
          {"localIp", ""},
          {"subnetMask", "0.30"}},
         IDD_DISK,
         {{IDC_DISK_USERS, "70"}, {IDC_DISK_MAIL, ""}, {IDC_DISK_WEB, "30"}}},
        {{{"operation", 4}, {"description", "/srv/KX20-4.2-6.pch"}},
         IDD_UPDATE,
         {{IDC_UPDATE_FILE, "/srv/KX20-4.2-6.pch"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        WizardFixture w(QStringLiteral("kx20-setup service"));
        PretendedServer server = AcceptedServer(0);
        StoreFlag(server.record.mirrorFlag, true); // the appliance mirrors its disks
        PretendServerForTest(server);
        theApp.m_profile = Parsed(Profile("service", c.fields));
        w.sheet->PressNext();
        w.sheet->PressNext();
        ASSERT_EQ(w.Template(), IDD_SELECT);
        // The appliance's record is not written: the page of the item stores what it shows.
        EXPECT_EQ(BytesOfRecord(theSettings), BytesOfRecord(server.record));
        w.sheet->PressNext();
        ASSERT_EQ(w.Template(), c.templateId);
        for (const auto& [id, text] : c.shown)
            EXPECT_EQ(w.Page()->GetDlgItemText(id).toStdString(), text) << id;
        if (c.templateId == IDD_DISK) {
            EXPECT_EQ(w.Page()->IsDlgButtonChecked(IDC_DISK_CLEAN), BST_CHECKED);
            EXPECT_EQ(w.Page()->IsDlgButtonChecked(IDC_DISK_MIRROR), BST_UNCHECKED);
        }
        w.sheet->PressNext();
        EXPECT_EQ(w.Template(), IDD_FINISH)
            << (w.boxes.shown.empty() ? "" : w.boxes.shown[0].text.toStdString());
    }
}

} // namespace
