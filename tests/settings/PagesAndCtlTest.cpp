// SPDX-License-Identifier: GPL-3.0-or-later
// One table of inputs through the wizard's pages (typed into the boxes, or filled by a settings
// profile given at start, then Next on each page) and through the record building of kx20ctl's
// setup and service commands: both end with the same record, byte for byte, or stop with the
// same words.
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ctl/PageRules.h"
#include "settings/CodePage.h"
#include "support/WizardFixture.h"

namespace {

using json = nlohmann::ordered_json;

std::string Bytes(const ServerSettings& s)
{
    const auto bytes = s.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The first field at which two records differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "none";
    for (const RecordField& field : RecordFields()) {
        if (at >= field.offset && at < field.offset + field.width)
            return std::string(field.name) + " at byte " + std::to_string(at - field.offset);
    }
    return "byte " + std::to_string(at);
}

// The record an appliance sent at the login: every text field and flag carries other bytes
// after its NUL, which a store must leave as they are.
ServerSettings LoginRecord(void (*change)(ServerSettings&) = nullptr)
{
    ServerSettings s{};
    for (const RecordField& field : RecordFields()) {
        if (field.type == FieldType::Number)
            continue;
        char* at = reinterpret_cast<char*>(&s) + field.offset;
        std::fill(at, at + field.width - 1, static_cast<char>('a' + field.offset % 26));
        if (field.type == FieldType::Flag) {
            at[0] = '0';
            at[1] = '\0';
        } else {
            at[0] = '\0';
        }
    }
    const ServerSettings accepted = AcceptedRecord();
    for (const char* name :
         {"hostName", "domainName", "localIp", "subnetMask", "gateway", "primaryDns"}) {
        const RecordField& field = *FindRecordField(name);
        StoreTextOf(s, field, TextOf(accepted, field));
    }
    if (change != nullptr)
        change(s);
    return s;
}

// A box typed into, or with `text` nullptr a check box clicked, on the page of `page`.
struct Typed {
    int page;
    int id;
    const char* text;
};

struct Case {
    const char* name;
    int operation = kOpSetup;
    json fields;                   // kx20ctl's settings (and the wizard's, when nothing is typed)
    std::vector<Typed> typed = {}; // what is typed instead; empty: the profile fills the pages
    const char* message = "";      // the warning Next shows; empty when every page moves on
    const char* ctlMessage{};      // kx20ctl's words where they are its own
    int newServer = 1;             // setup: a new appliance
    int variant = 1033;            // the string table
    int language = -1;             // setup: the language list position chosen, when typing
    ServerSettings login = LoginRecord();
};

struct Result {
    std::optional<std::string> record; // none when kx20ctl refused the settings as read
    QString message;
};

json ProfileDoc(const Case& c)
{
    json fields = c.fields;
    if (c.operation != kOpSetup)
        fields["operation"] = c.operation;
    return {{"version", 1},
            {"mode", c.operation == kOpSetup ? "setup" : "service"},
            {"fields", fields}};
}

void Type(CPropertyPage* page, int id, const char* text)
{
    QWidget* box = page->GetDlgItem(id);
    ASSERT_NE(box, nullptr) << id;
    if (text == nullptr) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(box);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->clear();
    // Key by key with the character as the key's text: QTest's key helpers know ASCII only.
    for (const QChar ch : QString::fromUtf8(text))
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

Result ThroughThePages(const Case& c)
{
    ScopedStringVariant variant(c.variant);
    const bool service = c.operation != kOpSetup;
    WizardFixture w(service ? QStringLiteral("kx20-setup service") : QStringLiteral("kx20-setup"));
    PretendedServer server;
    server.newServer = service ? 0 : c.newServer;
    server.record = c.login;
    PretendServerForTest(server);
    if (c.typed.empty())
        theApp.m_profile =
            ParseProfile(ProfileDoc(c).dump(), CodePageForVariant(c.variant)).profile;
    w.sheet->PressNext();
    w.sheet->PressNext();
    if (service) {
        EXPECT_EQ(w.Template(), IDD_SELECT);
        // The profile chooses its item; typing, the user does.
        if (!c.typed.empty())
            Type(w.Page(), IDC_SELECT_DISK + c.operation - 1, nullptr);
        w.sheet->PressNext();
    }
    for (int pages = 0; pages < 8 && w.Template() != IDD_FINISH; ++pages) {
        const int page = w.Template();
        for (const Typed& t : c.typed) {
            if (t.page == page)
                Type(w.Page(), t.id, t.text);
        }
        if (page == IDD_LANGUAGE && c.language >= 0)
            w.sheet->m_languagePage.m_list.SetCurSel(c.language);
        w.boxes.shown.clear();
        w.sheet->PressNext();
        if (!w.boxes.shown.empty())
            return {Bytes(theSettings), w.boxes.shown.back().text};
        if (w.Template() == page)
            return {Bytes(theSettings), QString()}; // stays without a warning
    }
    EXPECT_EQ(w.Template(), IDD_FINISH);
    return {Bytes(theSettings), QString()};
}

Result ThroughKx20ctl(const Case& c)
{
    const char* codePage = CodePageForVariant(c.variant);
    const ParsedProfile parsed = ParseProfile(ProfileDoc(c).dump(), codePage);
    if (!parsed.profile)
        return {std::nullopt, parsed.problem.message};
    RecordToSend sent;
    if (c.operation == kOpSetup) {
        sent = SetupRecord(c.login, *parsed.profile, c.newServer != 0, codePage);
    } else {
        // The patch file the settings name, as the service command takes it.
        const ProfileValue* patch = parsed.profile->Find("description");
        sent = ServiceRecord(c.login, *parsed.profile, c.operation,
                             patch != nullptr ? patch->bytes : std::string(), codePage);
    }
    return {Bytes(sent.record), sent.problem ? sent.problem->message : QString()};
}

TEST(PagesAndKx20ctl, TheSameInputsMakeTheSameRecordOrTheSameRefusal)
{
    using S = ServerSettings;
    const std::string longName = "/srv/" + std::string(40, 'p') + ".pch";
    const Case cases[] = {
        // Setup.
        {.name = "every setup page filled by a profile",
         .fields = {{"hostName", "nas"},
                    {"description", " files "},
                    {"localIp", "127.0.0.9"},
                    {"dhcpFlag", true},
                    {"dhcpStart", "127.0.0.100"},
                    {"dhcpEnd", "127.0.0.199"},
                    {"dhcpLease", "24"},
                    {"dialUpFlag", true},
                    {"ispUser", "dial"},
                    {"ispPassword", " dial pw"},
                    {"fixedIpFlag", true},
                    {"internetIp", "127.1.0.2"},
                    {"internetMask", "255.255.0.0"},
                    {"ispGateway", "127.1.0.1"},
                    {"adminPassword", "Admin pass 1"},
                    {"language", 850},
                    {"adminPath", "adming"}}},
        {.name = "every setup page typed, leading blanks and all",
         .fields = {{"hostName", "  nas"},
                    {"workgroup", "  WG "},
                    {"gateway", " 127.0.0.254"},
                    {"dhcpFlag", true},
                    {"dhcpStart", "127.0.0.100"},
                    {"dhcpEnd", "127.0.0.199"},
                    {"dialUpFlag", true},
                    {"ispPhone", " 0123"},
                    {"ispPassword", " pw "},
                    {"secondaryDns", "127.0.0.54"},
                    {"adminPassword", " secret 99 "},
                    {"language", 932},
                    {"adminPath", "adminj"}},
         .typed = {{IDD_HOST, IDC_HOST_COMPUTER_NAME, "  nas"},
                   {IDD_HOST, IDC_HOST_WORKGROUP, "  WG "},
                   {IDD_LAN, IDC_LAN_GATEWAY, " 127.0.0.254"},
                   {IDD_LAN, IDC_LAN_DHCP, nullptr},
                   {IDD_LAN, IDC_LAN_DHCP_START, "127.0.0.100"},
                   {IDD_LAN, IDC_LAN_DHCP_END, "127.0.0.199"},
                   {IDD_ISP, IDC_ISP_DIAL_UP, nullptr},
                   {IDD_ISP, IDC_ISP_PHONE, " 0123"},
                   {IDD_ISP, IDC_ISP_PASSWORD, " pw "},
                   {IDD_INTERNET, IDC_INET_SECONDARY_DNS, "127.0.0.54"},
                   {IDD_PASSWORD, IDC_PASSWORD, " secret 99 "},
                   {IDD_PASSWORD, IDC_PASSWORD_CONFIRM, " secret 99 "}},
         .language = 5},
        {.name = "a configured appliance keeps its administrator password",
         .fields = {{"hostName", "office"}, {"adminPassword", "not sent"}},
         .newServer = 0},
        {.name = "a required name the appliance sent empty",
         .fields = {{"hostName", "nas"}},
         .message = "Please input the Domain Name.\n",
         .login = LoginRecord([](S& s) { StoreText(s.domainName, ""); })},
        {.name = "the DHCP server turned on over the appliance's empty range",
         .fields = {{"dhcpFlag", true}},
         .message = "Please check the DHCP starting address.\n"},
        {.name = "a typed address the address rule refuses",
         .fields = {{"localIp", "10.0.0.300"}},
         .typed = {{IDD_LAN, IDC_LAN_IP, "10.0.0.300"}},
         .message = "Please check the IP address.\n"},
        {.name = "a fixed Internet address that is none",
         .fields = {{"fixedIpFlag", true}, {"internetIp", "x"}},
         .typed = {{IDD_INTERNET, IDC_INET_AUTOMATIC, nullptr}, {IDD_INTERNET, IDC_INET_IP, "x"}},
         .message = "Please check the Internet IP address.\n"},
        {.name = "a character the code page lacks",
         .fields = {{"description", "Caf\u0101 files"}},
         .typed = {{IDD_HOST, IDC_HOST_DESCRIPTION, "Caf\u0101 files"}},
         .message = "The Description holds a character that cannot be sent to the appliance "
                    "(\u0101). Please use other characters."},
        {.name = "a masked box never shows the character",
         .fields = {{"dialUpFlag", true}, {"ispPassword", "p\u0101ss"}},
         .typed = {{IDD_ISP, IDC_ISP_DIAL_UP, nullptr}, {IDD_ISP, IDC_ISP_PASSWORD, "p\u0101ss"}},
         .message = "The Password holds a character that cannot be sent to the appliance. "
                    "Please use other characters."},
        {.name = "a new appliance without a password",
         .fields = {{"hostName", "nas"}},
         .message = "",
         .ctlMessage = "The administrator password must be at least six characters long. A new "
                       "appliance gets its administrator password from the settings file."},
        {.name = "Japanese texts in their code page",
         .fields = {{"hostName", "\u6771\u4eac"},
                    {"description", "\u30c6\u30b9\u30c8"},
                    {"adminPassword", "\u30d1\u30b9\u30ef\u30fc\u30c9"},
                    {"language", 932},
                    {"adminPath", "adminj"}},
         .variant = 1041},
        {.name = "Japanese text too long in its code page",
         .fields = {{"hostName", "\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2"}},
         .typed = {{IDD_HOST, IDC_HOST_COMPUTER_NAME,
                    "\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2\u30a2"}},
         // The wizard in the language of its texts, kx20ctl in English.
         .message = "コンピューター名が長すぎます。19文字以内で入力してください。"
                    "一部の文字は2文字分として数えます。",
         .ctlMessage = "The Computer Name is too long: at most 19 characters. Some of these "
                       "characters count as two.",
         .variant = 1041},
        // The disk service.
        {.name = "disk choices and ratios from a profile",
         .operation = kOpDiskService,
         .fields = {{"mirrorFlag", false},
                    {"cleanDiskFlag", true},
                    {"hostName", "0.70"},
                    {"localIp", ""},
                    {"subnetMask", "0.30"}},
         .login = LoginRecord([](S& s) { StoreFlag(s.mirrorFlag, true); })},
        {.name = "disk choices and ratios typed",
         .operation = kOpDiskService,
         .fields = {{"mirrorFlag", true},
                    {"hostName", "0.50"},
                    {"localIp", "0.25"},
                    {"subnetMask", "0.25"}},
         .typed = {{IDD_DISK, IDC_DISK_MIRROR, nullptr},
                   {IDD_DISK, IDC_DISK_USERS, "50"},
                   {IDD_DISK, IDC_DISK_MAIL, " 25"},
                   {IDD_DISK, IDC_DISK_WEB, "25"}}},
        {.name = "ratios that do not add up",
         .operation = kOpDiskService,
         .fields = {{"hostName", "0.50"}},
         .typed = {{IDD_DISK, IDC_DISK_USERS, "50"}},
         .message = "The ratio of hard disk partition was incorrect! "},
        // Backup and restore.
        {.name = "a backup's share from a profile",
         .operation = kOpBackup,
         .fields = {{"hostName", "backup-pc"},
                    {"localIp", "10.0.0.5"},
                    {"workgroup", "archive"},
                    {"ispPassword", " share pw"}}},
        {.name = "a restore's share typed",
         .operation = kOpRestore,
         .fields = {{"hostName", "  pc"},
                    {"localIp", "10.0.0.6"},
                    {"workgroup", " folder"},
                    {"ispUser", "me"},
                    {"ispPassword", " pw "}},
         .typed = {{IDD_RESTORE, IDC_SHARE_COMPUTER, "  pc"},
                   {IDD_RESTORE, IDC_SHARE_ADDRESS, "10.0.0.6"},
                   {IDD_RESTORE, IDC_SHARE_FOLDER, " folder"},
                   {IDD_RESTORE, IDC_SHARE_USER, "me"},
                   {IDD_RESTORE, IDC_SHARE_PASSWORD, " pw "}}},
        {.name = "a share without its folder",
         .operation = kOpBackup,
         .fields = {{"hostName", "pc"}, {"localIp", "10.0.0.5"}},
         .message = "Please Input the Host Name and the Folder Name. \n"},
        {.name = "a share's address the address rule refuses",
         .operation = kOpRestore,
         .fields = {{"hostName", "pc"}, {"localIp", "10.0.0.256"}, {"workgroup", "f"}},
         .typed = {{IDD_RESTORE, IDC_SHARE_COMPUTER, "pc"},
                   {IDD_RESTORE, IDC_SHARE_ADDRESS, "10.0.0.256"},
                   {IDD_RESTORE, IDC_SHARE_FOLDER, "f"}},
         .message = "Please check the IP address.\n"},
        {.name = "a Japanese folder name",
         .operation = kOpBackup,
         .fields = {{"hostName", "pc"}, {"localIp", "10.0.0.5"}, {"workgroup", "\u5171\u6709"}},
         .typed = {{IDD_BACKUP, IDC_SHARE_COMPUTER, "pc"},
                   {IDD_BACKUP, IDC_SHARE_ADDRESS, "10.0.0.5"},
                   {IDD_BACKUP, IDC_SHARE_FOLDER, "\u5171\u6709"}},
         .variant = 1041},
        // The firmware update.
        {.name = "a patch file typed",
         .operation = kOpFirmwareUpdate,
         .fields = {{"description", "/srv/KX20-4.2-6.pch"}},
         .typed = {{IDD_UPDATE, IDC_UPDATE_FILE, "/srv/KX20-4.2-6.pch"}}},
        {.name = "a patch file from a profile",
         .operation = kOpFirmwareUpdate,
         .fields = {{"description", "/srv/KX20-4.2-6.pch"}}},
        {.name = "a path that names no file",
         .operation = kOpFirmwareUpdate,
         .fields = {{"description", "/srv/"}},
         .typed = {{IDD_UPDATE, IDC_UPDATE_FILE, "/srv/"}},
         .message = "Please input the patch file.\n",
         .ctlMessage = "Please input the patch file.\n (--package FILE)"},
        {.name = "a patch file name too long for the record",
         .operation = kOpFirmwareUpdate,
         .fields = {{"description", longName}},
         .typed = {{IDD_UPDATE, IDC_UPDATE_FILE, longName.c_str()}},
         .message = "The patch file name is too long: at most 39 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result page = ThroughThePages(c);
        const Result ctl = ThroughKx20ctl(c);
        EXPECT_EQ(page.message.toStdString(), c.message);
        EXPECT_EQ(ctl.message.toStdString(), c.ctlMessage != nullptr ? c.ctlMessage : c.message);
        // Where kx20ctl got as far as the pages' stores, the records are the same to the byte,
        // also when a page stays.
        if (std::string_view(c.message).empty()) {
            ASSERT_TRUE(ctl.record);
        }
        if (ctl.record) {
            EXPECT_TRUE(page.record == *ctl.record)
                << "first difference: " << FirstDifference(*page.record, *ctl.record);
        }
    }
}

ServerSettings RecordOf(const std::string& bytes)
{
    ServerSettings s{};
    EXPECT_EQ(bytes.size(), sizeof s);
    std::memcpy(&s, bytes.data(), std::min(bytes.size(), sizeof s));
    return s;
}

// Where the two differ today: the pages propose the string table's language and store again
// every text they show; kx20ctl keeps the appliance's language and its bytes.
TEST(PagesAndKx20ctl, Kx20ctlKeepsTheLanguageAndTheTextsTheApplianceSent)
{
    const Case c{.name = "the appliance's own values",
                 .fields = json::object(),
                 .newServer = 0,
                 .login = LoginRecord([](ServerSettings& s) {
                     StoreText(s.hostName, "  kx20");
                     StoreText(s.adminPath, "adming");
                 })};
    const ServerSettings page = RecordOf(*ThroughThePages(c).record);
    const ServerSettings ctl = RecordOf(ThroughKx20ctl(c).record.value_or(std::string()));
    EXPECT_EQ(FieldText(page.hostName), "kx20");
    EXPECT_EQ(FieldText(ctl.hostName), "  kx20");
    EXPECT_EQ(FieldText(page.adminPath), "admin"); // English, the string table's
    EXPECT_EQ(FieldText(ctl.adminPath), "adming"); // German, the appliance's
    EXPECT_EQ(static_cast<int>(page.language), 850);
    EXPECT_EQ(static_cast<int>(ctl.language), 850);
}

} // namespace
