// SPDX-License-Identifier: GPL-3.0-or-later
// Settings profiles: a record saved as a profile and read back gives the same bytes, passwords
// only when asked for, and a profile the pages would not accept is refused with a message that
// names the field.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "settings/SettingsProfile.h"

namespace {

using json = nlohmann::ordered_json;

// A record in which no byte is zero and neighbours differ, so that a byte written where none
// should be shows; then the given texts, each ended by its NUL over the pattern.
ServerSettings Base(int seed)
{
    std::array<std::uint8_t, kServerSettingsSize> bytes{};
    // The remainder is 0 to 249, so the bytes run from 1 to 250 and never wrap to zero. With seed
    // 1 they start 2, 9, 16; at i = 36 the sum 253 leaves 3, giving 4.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(1 + (i * 7 + static_cast<std::size_t>(seed)) % 250);
    ServerSettings s;
    s.Receive(bytes);
    return s;
}

// Every field a setup profile can name gets a real value here, since the pattern bytes would not
// read as a sensible text or flag. Fields outside setup, such as mirrorFlag, keep the pattern and
// so show a write that should not happen.
ServerSettings SetupRecord()
{
    ServerSettings s = Base(1);
    StoreText(s.hostName, "nas-office");
    StoreText(s.domainName, "office.example");
    StoreText(s.workgroup, "OFFICE");
    StoreText(s.description, "Files caf\xe9"); // é in CP1252
    StoreText(s.localIp, "192.168.1.2");
    StoreText(s.subnetMask, "255.255.255.0");
    StoreText(s.gateway, "192.168.1.1");
    StoreFlag(s.dhcpFlag, true);
    StoreText(s.dhcpStart, "192.168.1.100");
    StoreText(s.dhcpEnd, "192.168.1.199");
    StoreText(s.dhcpLease, "7200");
    StoreFlag(s.dialUpFlag, false);
    StoreText(s.ispUser, "office@isp");
    StoreText(s.ispPassword, " dial pw");
    StoreText(s.ispPhone, "0800 555 01");
    StoreFlag(s.fixedIpFlag, false);
    StoreText(s.internetIp, "");
    StoreText(s.internetMask, "");
    StoreText(s.ispGateway, "");
    StoreText(s.primaryDns, "192.0.2.53");
    StoreText(s.secondaryDns, "");
    StoreText(s.adminPassword, "Admin pass 1");
    // 850 and "admini" belong together as Italian; the parser refuses a pair that the language
    // page does not offer.
    s.language = 850;
    StoreText(s.adminPath, "admini");
    s.operation = kOpSetup;
    return s;
}

// Service operations borrow the setup record's fields: for the disk service three of them hold
// ratios, for the others they hold the shared folder's data or the patch file. A new operation
// needs its fields set here, or the pattern bytes would be read as its values.
ServerSettings ServiceRecord(std::int32_t operation)
{
    ServerSettings s = Base(2);
    s.operation = operation;
    StoreFlag(s.mirrorFlag, true);
    StoreFlag(s.cleanDiskFlag, false);
    if (operation == kOpDiskService) {
        // The shares add up to 100 with the empty one counting nothing: 50 + 0 + 50.
        StoreText(s.hostName, "0.50");
        StoreText(s.localIp, "");
        StoreText(s.subnetMask, "0.50");
    } else {
        // One filling serves backup, restore, firmware update and flash reset. Each profile takes
        // only the fields of its own operation, so the surplus ones also show that nothing foreign
        // is saved.
        StoreText(s.hostName, "backup-pc");
        // An address of two parts is accepted, and must come back as written, not expanded to
        // four.
        StoreText(s.localIp, "10.1");
        StoreText(s.workgroup, "kx20-archive");
        StoreText(s.ispUser, "");
        StoreText(s.ispPassword, "share secret");
        StoreText(s.description, "/home/me/KX20-4.2-6.pch");
        StoreText(s.domainName, "KX20-4.2-6.pch");
    }
    return s;
}

// The whole record as a string, so that one comparison covers the named fields, the reserved bytes
// and whatever lies after a text's NUL.
std::string Bytes(const ServerSettings& s)
{
    const auto b = s.Bytes();
    return std::string(b.begin(), b.end());
}

ParsedProfile Parse(const json& doc)
{
    return ParseProfile(doc.dump(), "CP1252");
}

TEST(SettingsProfile, SavedAndReadBackOverTheSameRecordGivesItsBytes)
{
    // One record for each operation, since the operation decides which fields a service profile
    // has.
    struct Case {
        ServerSettings record;
        ProfileMode mode;
    } cases[] = {
        {SetupRecord(), ProfileMode::Setup},
        {ServiceRecord(kOpDiskService), ProfileMode::Service},
        {ServiceRecord(kOpBackup), ProfileMode::Service},
        {ServiceRecord(kOpRestore), ProfileMode::Service},
        {ServiceRecord(kOpFirmwareUpdate), ProfileMode::Service},
        {ServiceRecord(kOpFlashReset), ProfileMode::Service},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.record.operation));
        const RecordProfile saved = ProfileOfRecord(c.record, c.mode, true, "CP1252");
        // An entry here would mean a field without a text form, which the profile could not
        // restore.
        EXPECT_TRUE(saved.left.empty());
        const std::string text = ProfileJson(saved.profile, "CP1252");
        const ParsedProfile read = ParseProfile(text, "CP1252");
        ASSERT_TRUE(read.profile) << read.problem.Text().toStdString() << "\n" << text;
        EXPECT_EQ(read.profile->operation, c.record.operation);
        // The profile is applied to a copy of its own source. Every named value is already there,
        // so any byte that changes was written wrongly, such as one after a text's NUL or in a
        // field the profile does not name.
        ServerSettings again = c.record;
        ApplyProfile(*read.profile, again, true);
        EXPECT_EQ(Bytes(again), Bytes(c.record));
        // Over a record that holds nothing, every field the profile names gets its value.
        ServerSettings fresh{};
        // The operation is set by hand so that both service profiles are made up of the same
        // fields. The check above could pass with a value never applied, since it was there
        // before; over zeros a skipped field shows.
        fresh.operation = c.record.operation;
        ApplyProfile(*read.profile, fresh, true);
        // The profiles' texts are compared and not the bytes, because whatever the profile does
        // not name is zero in `fresh` and pattern in the source.
        EXPECT_EQ(ProfileJson(ProfileOfRecord(fresh, c.mode, true, "CP1252").profile, "CP1252"),
                  text);
    }
}

TEST(SettingsProfile, FileHoldsNamedFieldsAndPasswordsOnlyWhenAskedFor)
{
    const ServerSettings record = SetupRecord();
    const json with = json::parse(
        ProfileJson(ProfileOfRecord(record, ProfileMode::Setup, true, "CP1252").profile, "CP1252"));
    EXPECT_EQ(with["version"], 1);
    EXPECT_EQ(with["mode"], "setup");
    EXPECT_EQ(with["fields"]["hostName"], "nas-office");
    EXPECT_EQ(with["fields"]["description"], "Files caf\u00e9");
    EXPECT_EQ(with["fields"]["dhcpFlag"], true);
    EXPECT_EQ(with["fields"]["language"], 850);
    EXPECT_EQ(with["fields"]["ispPassword"], " dial pw");
    EXPECT_EQ(with["fields"]["adminPassword"], "Admin pass 1");
    // A setup profile leaves the operation out, as setup mode always sends the same one; the
    // parser refuses the field there.
    EXPECT_FALSE(with["fields"].contains("operation"));
    EXPECT_FALSE(with["fields"].contains("mirrorFlag"));
    EXPECT_TRUE(HoldsSecrets(record, ProfileMode::Setup));

    const json without = json::parse(ProfileJson(
        ProfileOfRecord(record, ProfileMode::Setup, false, "CP1252").profile, "CP1252"));
    EXPECT_FALSE(without["fields"].contains("ispPassword"));
    EXPECT_FALSE(without["fields"].contains("adminPassword"));
    // Exactly the two passwords are missing, so leaving out secrets costs no other setting.
    EXPECT_EQ(without["fields"].size(), with["fields"].size() - 2);

    // A configured appliance's empty administrator password stands for its own: never saved,
    // and a saved one is not written over a configured appliance's.
    ServerSettings configured = record;
    // The two empty passwords are treated differently: the administrator's is dropped from the
    // profile, while the empty dial-up password is an ordinary value and is saved as "".
    StoreText(configured.adminPassword, "");
    StoreText(configured.ispPassword, "");
    // An empty password is no secret, so a record with both empty does not need a file readable by
    // the owner alone.
    EXPECT_FALSE(HoldsSecrets(configured, ProfileMode::Setup));
    const json empty = json::parse(ProfileJson(
        ProfileOfRecord(configured, ProfileMode::Setup, true, "CP1252").profile, "CP1252"));
    EXPECT_FALSE(empty["fields"].contains("adminPassword"));
    EXPECT_EQ(empty["fields"]["ispPassword"], "");
    const ParsedProfile read = ParseProfile(
        ProfileJson(ProfileOfRecord(record, ProfileMode::Setup, true, "CP1252").profile, "CP1252"),
        "CP1252");
    ASSERT_TRUE(read.profile);
    // The last argument false stands for a configured appliance: "Admin pass 1" is in the profile
    // but is not written, while the dial-up password still replaces the empty one.
    ApplyProfile(*read.profile, configured, false);
    EXPECT_EQ(FieldText(configured.adminPassword), "");
    EXPECT_EQ(FieldText(configured.ispPassword), " dial pw");

    const json service = json::parse(ProfileJson(
        ProfileOfRecord(ServiceRecord(kOpBackup), ProfileMode::Service, false, "CP1252").profile,
        "CP1252"));
    // The record also holds "share secret", a description and a domain name. The password is
    // missing because secrets were not asked for, the other two because a backup does not use
    // them. An ordered_json compares its keys in order, so the order of the fields is checked as
    // well.
    EXPECT_EQ(service["fields"], json({{"operation", 2},
                                       {"hostName", "backup-pc"},
                                       {"localIp", "10.1"},
                                       {"workgroup", "kx20-archive"},
                                       {"ispUser", ""}}));
}

TEST(SettingsProfile, TextsAreReadInTheCodePageAndStoredAsThePagesStoreThem)
{
    const ParsedProfile read = Parse(
        {{"version", 1},
         {"mode", "setup"},
         {"fields",
          {{"hostName", "  nas"}, {"ispPassword", "  kept"}, {"description", "\u65e5\u672c"}}}});
    ASSERT_TRUE(!read.profile) << "日本 has no CP1252 form";
    // Only the first character that does not fit is quoted, although neither of the two has a
    // CP1252 form.
    EXPECT_EQ(read.problem.Text(), QStringLiteral("description: The Description holds a character "
                                                  "that cannot be sent to the appliance (日). "
                                                  "Please use other characters."));

    // The same fields in code page 932, which has both characters: only the code page decides
    // whether the text is accepted.
    const ParsedProfile japanese = ParseProfile(
        json({{"version", 1},
              {"mode", "setup"},
              {"fields",
               {{"hostName", "  nas"}, {"ispPassword", "  kept"}, {"description", "日本"}}}})
            .dump(),
        "CP932");
    ASSERT_TRUE(japanese.profile) << japanese.problem.Text().toStdString();
    EXPECT_EQ(japanese.profile->Find("hostName")->bytes, "nas");       // leading blanks removed
    EXPECT_EQ(japanese.profile->Find("ispPassword")->bytes, "  kept"); // a password as typed
    // Two bytes for each character: 93 FA and 96 7B. The last byte alone would be an ASCII brace,
    // so stored texts cannot be taken apart byte by byte in this code page.
    EXPECT_EQ(japanese.profile->Find("description")->bytes, "\x93\xfa\x96\x7b");
}

TEST(SettingsProfile, BytesWithoutATextFormAreLeftOutAndNamed)
{
    ServerSettings record = SetupRecord();
    StoreText(record.workgroup, "\x81\x81"); // no character of CP1252
    const RecordProfile saved = ProfileOfRecord(record, ProfileMode::Setup, false, "CP1252");
    // One unreadable field does not stop the save: it is named in `left` so that the user can be
    // told, and the other fields are kept.
    EXPECT_EQ(saved.left, std::vector<std::string>{"workgroup"});
    // Null means that the profile does not name the field, which differs from naming it with an
    // empty text: applying the profile then leaves the record's own value alone.
    EXPECT_EQ(saved.profile.Find("workgroup"), nullptr);
    EXPECT_NE(saved.profile.Find("hostName"), nullptr);
}

TEST(SettingsProfile, RefusedWithAMessageNamingTheField)
{
    const auto setup = [](json fields) {
        return json{{"version", 1}, {"mode", "setup"}, {"fields", std::move(fields)}};
    };
    const auto service = [](int operation, json fields) {
        fields["operation"] = operation;
        return json{{"version", 1}, {"mode", "service"}, {"fields", std::move(fields)}};
    };
    struct Case {
        std::string text; // the file
        const char* message;
    } cases[] = {
        // The file as a whole.
        {"{\"version\": 1,",
         "not a settings profile (JSON): the text ends before the profile does"},
        {"[1]", "not a settings profile: expected an object with version, mode and fields"},
        {json{{"version", 2}, {"mode", "setup"}, {"fields", json::object()}}.dump(),
         "version: expected 1: this program reads settings profiles of version 1"},
        {json{{"version", 1}, {"mode", "Setup"}, {"fields", json::object()}}.dump(),
         "mode: expected \"setup\" or \"service\""},
        {json{{"version", 1}, {"mode", "setup"}, {"fields", json::object()}, {"comment", ""}}
             .dump(),
         "not a key of a settings profile (version, mode, fields)"},
        // Unknown fields (never quoted: a key is the file's content), fields of another mode or
        // operation, wrong types.
        {setup({{"hostname", "nas"}}).dump(),
         "no such field in the settings record (did you mean hostName?)"},
        {setup({{"reserved", "x"}}).dump(), "no such field in the settings record"},
        {setup({{"mirrorFlag", true}}).dump(), "mirrorFlag: not a setting of setup mode"},
        {setup({{"operation", 0}}).dump(),
         "operation: not a setting of setup mode, which always sends the setup operation"},
        {service(2, {{"dhcpFlag", true}}).dump(),
         "dhcpFlag: not a setting of a backup profile (operation 2)"},
        {json{{"version", 1}, {"mode", "service"}, {"fields", json::object()}}.dump(),
         "operation: missing: a service profile names its operation, expected 1 (disk mirror and "
         "partitions), 2 (backup), 3 (restore), 4 (firmware update) or 5 (flash-card reset)"},
        {service(0, json::object()).dump(),
         "operation: expected 1 (disk mirror and partitions), 2 (backup), 3 (restore), 4 "
         "(firmware update) or 5 (flash-card reset)"},
        {setup({{"dhcpFlag", "1"}}).dump(), "dhcpFlag: expected true or false"},
        {setup({{"hostName", 20}}).dump(), "hostName: expected a text"},
        {setup({{"language", 850.0}, {"adminPath", "admin"}}).dump(),
         "language: expected a whole number"},
        // Beyond the field's 32 bits, and beyond 64 bits signed (read as unsigned by JSON).
        {setup({{"language", 4294967296}, {"adminPath", "admin"}}).dump(),
         "language: expected a whole number from -2147483648 to 2147483647"},
        {setup({{"language", 18446744073709551615u}, {"adminPath", "admin"}}).dump(),
         "language: expected a whole number from -2147483648 to 2147483647"},
        {json{{"version", 18446744073709551615u}, {"mode", "setup"}, {"fields", json::object()}}
             .dump(),
         "version: expected 1: this program reads settings profiles of version 1"},
        // Values the pages refuse, in the pages' words.
        {setup({{"hostName", "a-name-of-twenty-chr"}}).dump(),
         "hostName: The Computer Name is too long: at most 19 characters."},
        {setup({{"ispPassword", "p\u20acss\u0100"}}).dump(),
         "ispPassword: The Password holds a character that cannot be sent to the appliance. "
         "Please use other characters."},
        {setup({{"hostName", "   "}}).dump(), "hostName: Please input the Host Name."},
        {setup({{"domainName", ""}}).dump(), "domainName: Please input the Domain Name."},
        {setup({{"localIp", "192.168.1.300"}}).dump(), "localIp: Please check the IP address."},
        {setup({{"gateway", "255.255.255.255"}}).dump(), "gateway: Please check the Gateway."},
        {setup({{"dhcpStart", ""}}).dump(), "dhcpStart: Please check the DHCP starting address."},
        {setup({{"secondaryDns", "1.2.3.4.5"}}).dump(),
         "secondaryDns: Please check the Secondary DNS."},
        {setup({{"fixedIpFlag", true}, {"ispGateway", "x"}}).dump(),
         "ispGateway: Please check the Gateway."},
        {setup({{"adminPassword", "five5"}}).dump(),
         "adminPassword: The administrator password must be at least six characters long."},
        {setup({{"language", 850}}).dump(),
         "language: language and adminPath go together, as the language page sets them: 950 "
         "with \"adminc\" (Chinese (Traditional)), 437 with \"admin\" (English (U.S.)), 850 with "
         "\"admin\" (English), 850 with \"adming\" (German), 850 with \"admini\" (Italian), 932 "
         "with \"adminj\" (Japanese)"},
        {service(1, {{"hostName", "0.50"}, {"localIp", "0.50"}, {"subnetMask", "0.50"}}).dump(),
         "hostName, localIp, subnetMask: The ratio of hard disk partition was incorrect!"},
        {service(1, {{"localIp", "15"}}).dump(),
         "localIp: Please give the Mail Storage as the record holds a ratio: \"0.\" and a whole "
         "number of percent, such as 0.25, or an empty text."},
        {service(1, {{"mirrorFlag", true}, {"cleanDiskFlag", true}}).dump(),
         "cleanDiskFlag: a disk mirror needs two disks and cleaning a single disk one: only one "
         "of mirrorFlag and cleanDiskFlag can be true"},
        {service(3, {{"workgroup", " "}}).dump(),
         "workgroup: Please Input the Host Name and the Folder Name."},
        {service(2, {{"localIp", ""}}).dump(), "localIp: Please check the IP address."},
        {service(4, {{"description", ""}}).dump(), "description: Please input the patch file."},
    };
    for (const Case& c : cases) {
        const ParsedProfile read = ParseProfile(c.text, "CP1252");
        EXPECT_FALSE(read.profile) << c.text;
        EXPECT_EQ(read.problem.Text().toStdString(), c.message) << c.text;
    }
}

TEST(SettingsProfile, ConditionsAndDefaultsAsThePagesHaveThem)
{
    const auto accepted = [](json doc) {
        const ParsedProfile read = ParseProfile(doc.dump(), "CP1252");
        EXPECT_TRUE(read.profile) << doc.dump() << ": " << read.problem.Text().toStdString();
    };
    // With the DHCP server off or the address from the ISP, the pages leave these untested.
    accepted({{"version", 1},
              {"mode", "setup"},
              {"fields",
               {{"dhcpFlag", false},
                {"dhcpStart", ""},
                {"fixedIpFlag", false},
                {"internetIp", "none"},
                {"secondaryDns", ""},
                {"dhcpLease", "forever"}}}});
    // Ratios: one given, the others the page's defaults (60, 15, 25); or all empty.
    accepted({{"version", 1},
              {"mode", "service"},
              {"fields", {{"operation", 1}, {"hostName", "0.60"}}}});
    accepted(
        {{"version", 1},
         {"mode", "service"},
         {"fields", {{"operation", 1}, {"hostName", ""}, {"localIp", ""}, {"subnetMask", ""}}}});
    accepted(
        {{"version", 1},
         {"mode", "service"},
         {"fields",
          {{"operation", 1}, {"hostName", "0.-20"}, {"localIp", "0.60"}, {"subnetMask", "0.60"}}}});
    accepted({{"version", 1}, {"mode", "service"}, {"fields", {{"operation", 5}}}});
    // Escapes are for values: a password may hold quotes, backslashes and any character.
    const ParsedProfile escaped = ParseProfile(
        R"({"version": 1, "mode": "setup", "fields": {"ispPassword": "a\"b\\c\u00e9\t"}})",
        "CP1252");
    ASSERT_TRUE(escaped.profile) << escaped.problem.Text().toStdString();
    EXPECT_EQ(escaped.profile->Find("ispPassword")->bytes, "a\"b\\c\xe9\t");
}

TEST(SettingsProfile, AProblemIsShownAtItsKeyCountingCharacters)
{
    // The third line begins with two blanks and THIRD, after an "é" (two bytes, one character).
    const auto text = [](const std::string& third) {
        return "{\"version\": 1, \"mode\": \"setup\",\n \"fields\": {\n  " + third +
               "\"localIp\": \"10.0.0.300\"}}";
    };
    struct Case {
        std::string third;
        const char* shown;
    } cases[] = {
        {"\u00e9: 1, ", "a.json, line 3, column 3: fields: not a settings profile (JSON): not JSON "
                        "at this place"},
        {"\"h\u00e9\": 1, ", "a.json, line 3, column 3: no such field in the settings record"},
        {"\"language\": 8,\"\u00e9\": 1e999, ",
         "a.json, line 3, column 22: fields: a number too large to be read"},
        {"", "a.json, line 3, column 3: localIp: Please check the IP address."},
    };
    for (const Case& c : cases) {
        const ParsedProfile read = ParseProfile(text(c.third), "CP1252");
        ASSERT_FALSE(read.profile) << c.third;
        EXPECT_EQ(read.problem.TextIn(QStringLiteral("a.json")).toStdString(), c.shown);
    }
    // A whole file that is no object is shown where its value begins.
    EXPECT_EQ(
        ParseProfile("\n\n   [1]", "CP1252").problem.TextIn(QStringLiteral("b")).toStdString(),
        "b, line 3, column 4: not a settings profile: expected an object with version, mode and "
        "fields");
}

} // namespace
