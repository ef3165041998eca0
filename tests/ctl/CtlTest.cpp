// SPDX-License-Identifier: GPL-3.0-or-later
// kx20ctl against the real emulator in the test's private network namespace: each command
// with its exit status, the record a setup sends, --dry-run, --each-new over three new
// appliances of which one fails, hostile files and appliance texts, and the password prompt.
#include <QString>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "ctl/CtlProcess.h"
#include "protocol/ServerSettings.h"
#include "settings/HostileProfiles.h"
#include "settings/RecordChecks.h"
#include "support/ApplianceCrowd.h"
#include "support/EmulatorProcess.h"
#include "support/NetNamespace.h"
#include "support/ReplyFlood.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Used for the configured appliances and for the "pw" file alike, so logins match; Run and
// TearDown then search the outputs for it.
constexpr const char* kPassword = "kx20demo";
// Discovery ends 500 ms after the last reply, the login waits 100 ms, a chunk 100 ms.
const std::vector<std::string> kEnv = {"KX20_TEST_TIME_SCALE=0.1"};

// `last` is the final part of the loopback address: 2 gives 127.0.0.2. The empty host name and the
// absent user mark the appliance as new. `extra` is merged at the top level, so an extra "record"
// would replace the whole record and not add to it.
json NewAppliance(int id, int last, json extra = json::object())
{
    json a = {{"serverId", id},
              {"address", "127.0.0." + std::to_string(last)},
              {"versionText", "SetupVersion-1"},
              {"record", {{"hostName", ""}, {"adminPath", "adming"}}}};
    a.update(extra);
    return a;
}

// An appliance already set up, which asks for a login. Its record holds an ISP password purely so
// that Run can check that this never shows up in the output. `extra` is merged as in NewAppliance.
json Configured(int id, int last, const std::string& name, json extra = json::object())
{
    json a = {{"serverId", id},
              {"address", "127.0.0." + std::to_string(last)},
              {"versionText", "SetupVersion-1"},
              {"user", "admin"},
              {"password", kPassword},
              {"record",
               {{"hostName", name},
                {"domainName", "office.lan"},
                {"localIp", "10.0.0.2"},
                {"subnetMask", "255.255.255.0"},
                {"gateway", "10.0.0.1"},
                {"primaryDns", "10.0.0.1"},
                {"ispPassword", "isp-secret"}}}};
    a.update(extra);
    return a;
}

// Each test describes its appliances to Start, calls the program through Run and then compares
// what it printed with what the emulator stored. Run and TearDown add the checks for leaked
// passwords, so a test gets them without asking.
class CtlCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        KX20_REQUIRE_PRIVATE_NETWORK();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        m_dir = fs::temp_directory_path() /
                ("kx20ctl-test-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier, interrupted run with the same process id may have left, since
        // old received records would spoil the checks.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        Write("setup.pkg", "#demo package\n" + std::string(3000, 'x'));
        Write("pw", std::string(kPassword) + "\n", 0600);
        // Holds no hostName, so each test that uses it supplies one with --set or shows what
        // happens without. The administrator's password is here because the command line does not
        // accept it.
        Write("office.json",
              json{{"version", 1},
                   {"mode", "setup"},
                   {"fields",
                    {{"domainName", "office.lan"},
                     {"localIp", "10.0.0.2"},
                     {"subnetMask", "255.255.255.0"},
                     {"gateway", "10.0.0.1"},
                     {"primaryDns", "10.0.0.1"},
                     {"dhcpFlag", false},
                     {"fixedIpFlag", false},
                     {"adminPassword", "secret99"}}}}
                  .dump(),
              0600);
        // Only prepared here; nothing runs until a test calls Start.
        m_emulator = std::make_unique<EmulatorProcess>(std::getenv("KX20_APPLIANCE_BIN"), m_dir);
    }
    void TearDown() override
    {
        // The pointer is empty when SetUp ended early, and the emulator may never have been
        // started; in both cases there is no exit to check.
        if (m_emulator && m_emulator->Running()) {
            const EmulatorExit exit = m_emulator->Stop();
            EXPECT_EQ(exit.status, 0) << exit.out << exit.err;
            // No password reaches the emulator's output either.
            EXPECT_EQ(exit.out.find(kPassword), std::string::npos);
        }
        fs::remove_all(m_dir);
    }
    bool Start(json appliances)
    {
        return m_emulator->Start(json{{"appliances", appliances}}.dump());
    }
    void Write(const std::string& name, const std::string& text, mode_t mode = 0644)
    {
        std::ofstream(m_dir / name) << text;
        // The mode is set after the file is written, so the umask does not change it.
        chmod((m_dir / name).c_str(), mode);
    }
    std::string In(const std::string& name) const { return (m_dir / name).string(); }
    // kx20ctl in the test's folder, to the loopback broadcast.
    CtlRun Run(std::vector<std::string> args, const std::string& input = {},
               std::vector<std::string> env = kEnv)
    {
        // Put ahead of the command, so a test names only the command and its own options.
        args.insert(args.begin(), {"--broadcast", "127.255.255.255"});
        const fs::path here = fs::current_path();
        // The child inherits the working folder, which is how it finds setup.pkg without being
        // told. The old folder is restored before the checks, so a failed one cannot leave the
        // test process elsewhere.
        fs::current_path(m_dir);
        CtlRun run = RunCtl(args, input, env);
        fs::current_path(here);
        // Never a password on either output, whatever happened.
        for (const char* secret : {kPassword, "secret99", "isp-secret"}) {
            // These failures do not end the test, and the result is returned all the same.
            EXPECT_EQ(run.out.find(secret), std::string::npos) << secret << " on stdout";
            EXPECT_EQ(run.err.find(secret), std::string::npos) << secret << " on stderr";
        }
        return run;
    }
    ServerSettings Received(int id) const
    {
        // Starts as all zeros and is filled only if the file has exactly the record's size. A
        // missing or cut-off file therefore gives empty fields, and the comparisons of the caller
        // fail.
        ServerSettings record{};
        const std::string bytes = EmulatorProcess::ReadFile(
            m_emulator->StateDir() / ("received-" + std::to_string(id) + ".bin"));
        if (bytes.size() == sizeof record)
            std::memcpy(&record, bytes.data(), sizeof record);
        return record;
    }
    // The sign that a record reached the appliance. The file stays once written, so a check that
    // nothing was sent has to come before any run that does send.
    bool HasReceived(int id) const
    {
        return fs::exists(m_emulator->StateDir() / ("received-" + std::to_string(id) + ".bin"));
    }

    fs::path m_dir;
    std::unique_ptr<EmulatorProcess> m_emulator;
};

TEST_F(CtlCommands, ListNamesEveryApplianceAsTextAndAsJson)
{
    ASSERT_TRUE(Start({NewAppliance(3, 2), Configured(7, 3, "fileserver")}));
    const CtlRun text = Run({"list"});
    ASSERT_EQ(text.status, 0) << text.err;
    // The text list shows these words for the appliance whose host name is empty.
    EXPECT_NE(text.out.find("New Server"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("fileserver"), std::string::npos) << text.out;

    const CtlRun run = Run({"list", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json list = json::parse(run.out);
    // Fatal on purpose: indexing a constant JSON array beyond its end is undefined.
    ASSERT_EQ(list.size(), 2u) << run.out;
    EXPECT_EQ(list[0]["id"], 3);
    EXPECT_EQ(list[0]["new"], true);
    EXPECT_EQ(list[0]["address"], "127.0.0.2");
    EXPECT_EQ(list[0]["interface"], "lo");
    EXPECT_EQ(list[1]["hostName"], "fileserver");
    EXPECT_EQ(list[1]["new"], false);
    EXPECT_EQ(list[1]["versionText"], "SetupVersion-1");
}

TEST_F(CtlCommands, EachCommandEndsInItsExitStatus)
{
    // Appliances 3 and 4 are both new, which makes "new" ambiguous. Number 7 answers the backup
    // operation with code 4 but lets the reset succeed, 8 never answers a login, and 9 drops the
    // first chunk each time it is sent.
    ASSERT_TRUE(Start(
        {NewAppliance(3, 2), NewAppliance(4, 4),
         Configured(7, 3, "fileserver", {{"results", {{"2", {{"code", 4}}}}}}),
         Configured(8, 5, "mute", {{"faults", {{"silent", {"login"}}}}}),
         NewAppliance(
             9, 6,
             {{"faults", {{"chunks", {{{"seq", 1}, {"reply", "drop"}, {"always", true}}}}}}})}));
    // Four settings as eight arguments, enough for the backup form to be sent. The case after it
    // leaves them out and is stopped at hostName.
    const std::string share[] = {"--set", "hostName=pc",      "--set", "localIp=10.0.0.9",
                                 "--set", "workgroup=backup", "--set", "ispUser=bob"};
    // The expected statuses fall into groups: 0 done, 1 the appliance reported a failure, 2 the
    // command or its values were refused, 3 no answer, 4 the login was rejected, 5 the package did
    // not get through.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string says; // on stderr (stdout for status 0)
    } cases[] = {
        {{"show", "FileServer", "--user", "admin", "--password-file", In("pw")},
         "",
         0,
         "office.lan"},
        {{"show", "7", "--user", "admin", "--password-stdin"},
         "wrong\n",
         4,
         "Authentication Error"},
        {{"show", "127.0.0.3"}, "", 2, "log in with --user"},
        {{"list", "--lang", "1042"}, "", 2, "--lang takes one of 1028, 1031, 1040, 1041 or 1033"},
        {{"show", "new"}, "", 2, "several new appliances"},
        {{"show", "nosuch"}, "", 3, "no appliance nosuch answered"},
        {{"show", "mute", "--user", "admin", "--password-file", In("pw")},
         "",
         3,
         "No data receive"},
        {{"service", "fileserver", "backup", "--user", "admin", "--password-file", In("pw"),
          share[0], share[1], share[2], share[3], share[4], share[5], share[6], share[7]},
         "",
         1,
         "Incorrect username and password !"},
        {{"service", "fileserver", "backup", "--user", "admin", "--password-file", In("pw")},
         "",
         2,
         "hostName:"},
        {{"service", "fileserver", "reset", "--user", "admin", "--password-file", In("pw")},
         "",
         2,
         "add --yes"},
        {{"service", "fileserver", "reset", "--yes", "--user", "admin", "--password-file",
          In("pw")},
         "",
         0,
         "Complete !!!"},
        {{"setup", "9", "--settings", In("office.json"), "--set", "hostName=kx"},
         "",
         5,
         "The appliance does not answer. The package was not sent."},
        {{"setup", "3", "--settings", In("office.json"), "--package", In("none.pkg")},
         "",
         2,
         "cannot open the package file"},
        {{"setup", "3", "--set", "adminPassword=secret99"},
         "",
         2,
         "never given on the command line"},
        {{"setup", "3"}, "", 2, "setup needs the settings"},
        {{"list", "--user", "admin"}, "", 2, "--user is an option of show, setup and service"},
        {{"list", "--no-such-option"}, "", 2, "unknown option --no-such-option"},
    };
    // The cases share one running emulator and go in table order, so what a successful case
    // changes is seen by those after it.
    for (const Case& c : cases) {
        const CtlRun run = Run(c.args, c.input);
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(run.status, c.status) << line << "\n" << run.out << run.err;
        // Chosen by the expected status, not the actual one, so a case that ends unexpectedly also
        // fails on its text; both outputs are printed with the failure.
        const std::string& where = c.status == 0 ? run.out : run.err;
        EXPECT_NE(where.find(c.says), std::string::npos) << line << "\n" << run.out << run.err;
    }
    // Refused before anything was sent to the appliances that nothing reached.
    EXPECT_FALSE(HasReceived(3));
}

TEST_F(CtlCommands, AValueThePagesRefuseIsRefusedInTheirWords)
{
    ASSERT_TRUE(Start({NewAppliance(3, 2)}));
    ServerSettings bad{};
    // The last part, 300, is above the 255 that an address allows.
    StoreText(bad.localIp, "10.0.0.300");
    // The expected words come from the same table of checks and are not copied here, so a reworded
    // message does not break the test. It must be the message for localIp, as the comparison below
    // puts that field's name before it.
    const RecordCheck* check = FirstFailedCheck(LocalNetworkChecks(), bad);
    // A null result means that no check failed; the test has to stop here, because check->message
    // is read below.
    ASSERT_NE(check, nullptr);
    const CtlRun run =
        Run({"setup", "new", "--settings", In("office.json"), "--set", "localIp=10.0.0.300"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(std::string("localIp: ") + check->message), std::string::npos)
        << run.err;
    // A field the appliance sent and no profile names is checked as its page checks it.
    const CtlRun empty = Run({"setup", "new", "--set", "hostName=kx"});
    // Neither NewAppliance nor this command gives a domainName, so it is still empty when the
    // record is checked.
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("domainName: "), std::string::npos) << empty.err;
    EXPECT_FALSE(HasReceived(3));
}

TEST_F(CtlCommands, DryRunSendsNothingAndSetupSendsWhatThePagesWould)
{
    ASSERT_TRUE(Start({NewAppliance(3, 2)}));
    const std::vector<std::string> args = {"setup",           "new",   "--settings",
                                           In("office.json"), "--set", "hostName=kx-one"};
    std::vector<std::string> dry = args;
    dry.push_back("--dry-run");
    dry.push_back("--json");
    const CtlRun preview = Run(dry);
    ASSERT_EQ(preview.status, 0) << preview.err;
    const json changes = json::parse(preview.out)["changes"];
    bool named = false;
    for (const json& c : changes) {
        named = named || (c["field"] == "hostName" && c["after"] == "kx-one");
        if (c["field"] == "adminPassword") {
            EXPECT_EQ(c["before"], json({{"set", false}}));
            EXPECT_EQ(c["after"], json({{"set", true}, {"changed", true}}));
        }
    }
    EXPECT_TRUE(named) << preview.out;
    EXPECT_FALSE(HasReceived(3));

    const CtlRun run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Complete !!!"), std::string::npos) << run.out;
    const ServerSettings sent = Received(3);
    EXPECT_EQ(FieldText(sent.hostName), "kx-one");
    EXPECT_EQ(FieldText(sent.localIp), "10.0.0.2");
    EXPECT_EQ(FieldText(sent.adminPassword), "secret99");
    EXPECT_EQ(sent.operation, kOpSetup);
    // The language the appliance's administration path names, as a code page.
    EXPECT_EQ(sent.language, 850);
    EXPECT_EQ(FieldText(sent.adminPath), "adming");
    // The package came whole.
    EXPECT_EQ(EmulatorProcess::ReadFile(m_emulator->StateDir() / "pkg-3-1.bin"),
              EmulatorProcess::ReadFile(m_dir / "setup.pkg"));
}

TEST_F(CtlCommands, JsonHoldsValuesNotTheTextsOfTheReview)
{
    // Nothing answers yet: an empty list, and the status says so.
    const CtlRun none = Run({"list", "--json"});
    EXPECT_EQ(none.status, 3) << none.err;
    EXPECT_EQ(json::parse(none.out), json::array()) << none.out;

    ASSERT_TRUE(Start({Configured(7, 3, "fileserver",
                                  {{"record",
                                    {{"hostName", "fileserver"},
                                     {"description", "Old files"},
                                     {"domainName", "office.lan"},
                                     {"localIp", "10.0.0.2"},
                                     {"subnetMask", "255.255.255.0"},
                                     {"gateway", "10.0.0.1"},
                                     {"primaryDns", "10.0.0.1"},
                                     {"dhcpFlag", true},
                                     {"dhcpStart", "10.0.0.100"},
                                     {"dhcpEnd", "10.0.0.200"},
                                     {"dhcpLease", "24"},
                                     {"ispPassword", "isp-secret"},
                                     {"adminPath", "admin"}}}})}));
    const std::vector<std::string> login = {"--user", "admin", "--password-file", In("pw")};
    std::vector<std::string> show = {"show", "fileserver", "--json"};
    show.insert(show.end(), login.begin(), login.end());
    const CtlRun shown = Run(show);
    ASSERT_EQ(shown.status, 0) << shown.err;
    const json fields = json::parse(shown.out)["fields"];
    EXPECT_EQ(fields["dhcpFlag"], true);
    EXPECT_EQ(fields["operation"], 0);
    EXPECT_EQ(fields["ispPassword"], json({{"set", true}}));
    // The login's record carries no language, and a configured appliance's no password.
    EXPECT_EQ(fields["language"], nullptr);
    EXPECT_EQ(fields["adminPassword"], nullptr);

    std::vector<std::string> dry = {"setup",        "7",         "--set", "description=", "--set",
                                    "dhcpFlag=off", "--dry-run", "--json"};
    dry.insert(dry.end(), login.begin(), login.end());
    const CtlRun preview = Run(dry);
    ASSERT_EQ(preview.status, 0) << preview.err;
    std::map<std::string, std::pair<json, json>> changes;
    const json previewJson = json::parse(preview.out);
    for (const json& c : previewJson["changes"])
        changes[c["field"].get<std::string>()] = {c["before"], c["after"]};
    using Values = std::pair<json, json>;
    EXPECT_EQ(changes["description"], Values("Old files", ""));
    EXPECT_EQ(changes["dhcpFlag"], Values(true, false));
    EXPECT_EQ(changes["language"], Values(nullptr, 850));
    EXPECT_FALSE(changes.contains("ispPassword")) << preview.out;
    // The text for people keeps the review's words.
    dry.erase(std::find(dry.begin(), dry.end(), "--json"));
    const CtlRun text = Run(dry);
    EXPECT_NE(text.out.find("(not reported)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("(empty)"), std::string::npos) << text.out;
}

TEST_F(CtlCommands, AServiceDryRunShowsTheOperationsOwnFieldsByTheirMeaning)
{
    ASSERT_TRUE(Start({Configured(7, 3, "fileserver")}));
    Write("KX20-4.2.pch", "#patch\n");
    struct Case {
        std::vector<std::string> args;
        // Label as shown, the value to be sent as shown, the JSON's meaning and value.
        std::vector<std::tuple<std::string, std::string, std::string, json>> fields;
    } cases[] = {
        {{"disk", "--set", "hostName=0.60", "--set", "localIp=0.25", "--set", "subnetMask=0.15"},
         {{"RAID-1 disk mirror", "off", "mirror", false},
          {"Users Space", "0.60", "usersRatio", 0.6},
          {"Mail Storage", "0.25", "mailRatio", 0.25},
          {"Web Publish", "0.15", "webRatio", 0.15}}},
        {{"restore", "--set", "hostName=pc", "--set", "localIp=10.0.0.9", "--set",
          "workgroup=backups", "--set", "ispUser=bob"},
         {{"Computer Name", "pc", "shareComputer", "pc"},
          {"Host IP Address", "10.0.0.9", "shareAddress", "10.0.0.9"},
          {"Sharing Folder Name", "backups", "shareFolder", "backups"},
          {"Password", "(empty)", "sharePassword", json({{"set", false}})}}},
        {{"firmware", "--package", In("KX20-4.2.pch")},
         {{"patch file name", "KX20-4.2.pch", "patchName", "KX20-4.2.pch"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"service", "fileserver"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--user", "admin", "--password-file", In("pw"), "--dry-run"});
        SCOPED_TRACE(c.args.front());
        const CtlRun text = Run(args);
        ASSERT_EQ(text.status, 0) << text.err;
        // By their labels; the setup fields they travel in are not named.
        for (const char* record : {"hostName", "localIp", "subnetMask", "workgroup", "domainName"})
            EXPECT_EQ(text.out.find(record), std::string::npos) << record << "\n" << text.out;
        args.push_back("--json");
        const CtlRun run = Run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const json changes = json::parse(run.out)["changes"];
        for (const auto& [label, shown, meaning, value] : c.fields) {
            bool seen = false;
            for (std::size_t at = text.out.find(label); at != std::string::npos && !seen;
                 at = text.out.find(label, at + 1)) {
                const std::size_t end = text.out.find('\n', at);
                const std::string line = text.out.substr(at, end - at);
                seen = line.size() > label.size() && line.ends_with("  " + shown);
            }
            EXPECT_TRUE(seen) << label << " " << shown << "\n" << text.out;
            const auto entry = std::find_if(changes.begin(), changes.end(),
                                            [&](const json& j) { return j["meaning"] == meaning; });
            ASSERT_NE(entry, changes.end()) << meaning << "\n" << run.out;
            EXPECT_EQ((*entry)["after"], value) << entry->dump();
            EXPECT_EQ((*entry)["before"], nullptr) << entry->dump();
        }
    }
    EXPECT_FALSE(HasReceived(7));
}

TEST_F(CtlCommands, TimeoutEndsTheWholeCommandAndSaysWhatWasSent)
{
    ASSERT_TRUE(
        Start({Configured(7, 3, "fileserver", {{"faults", {{"silent", {"settings"}}}}}),
               Configured(
                   8, 4, "slow",
                   {{"faults", {{"chunks", {{{"seq", 1}, {"reply", "drop"}, {"always", true}}}}}}}),
               NewAppliance(3, 2)}));
    const std::vector<std::string> login = {"--user", "admin", "--password-file", In("pw")};
    struct Case {
        std::vector<std::string> args;
        bool scaled;      // the protocol's waits scaled down; otherwise the search's own 5 s
        std::string says; // on standard error
        json sent;        // packageSent, settingsSent of a setup
    } cases[] = {
        // Without a result the setup would wait its whole limit.
        {{"setup", "fileserver", "--set", "description=x", "--timeout", "1.5"},
         true,
         "while waiting for the result: the settings were sent and no result came",
         {true, true}},
        {{"setup", "slow", "--set", "description=x", "--timeout", "1"},
         true,
         "while the package was sent (0 of 3014 bytes): the settings were not sent",
         {false, false}},
        {{"show", "fileserver", "--timeout", "0.5"},
         false,
         "during the search for appliances: nothing was sent to an appliance",
         nullptr},
        {{"list", "--timeout", "0.5"},
         false,
         "during the search: the list may be incomplete",
         nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (args.front() != "list")
            args.insert(args.end(), login.begin(), login.end());
        args.push_back("--json");
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const auto start = std::chrono::steady_clock::now();
        const CtlRun run = Run(args, {}, c.scaled ? kEnv : std::vector<std::string>{});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double limit = std::stod(c.args[c.args.size() - 1]);
        EXPECT_LT(seconds, limit + 1.0);
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.err.find("the time ran out (--timeout " + c.args.back() + " s) " + c.says),
                  std::string::npos)
            << run.err;
        const json out = json::parse(run.out);
        if (c.args.front() == "list") {
            // What answered in time.
            EXPECT_EQ(out.size(), 3u) << run.out;
            continue;
        }
        EXPECT_EQ(out["timedOut"], true);
        EXPECT_EQ(out["result"]["status"], 3);
        if (c.sent.is_array()) {
            EXPECT_EQ(out["packageSent"], c.sent[0]);
            EXPECT_EQ(out["settingsSent"], c.sent[1]);
        } else {
            EXPECT_EQ(out["appliance"], nullptr);
        }
    }
}

TEST_F(CtlCommands, FirmwareUpdateSendsThePatchFileItNamesAndTheRecordCarriesItsName)
{
    ASSERT_TRUE(Start({Configured(7, 3, "fileserver", {{"results", {{"4", {{"code", 6}}}}}})}));
    const std::vector<std::string> login = {"service", "fileserver", "firmware",        "--yes",
                                            "--user",  "admin",      "--password-file", In("pw")};
    // No patch file named: refused before anything is sent.
    const CtlRun none = Run(login);
    EXPECT_EQ(none.status, 2) << none.err;
    EXPECT_NE(none.err.find("Please input the patch file."), std::string::npos) << none.err;
    EXPECT_NE(none.err.find("(--package FILE)"), std::string::npos) << none.err;
    EXPECT_FALSE(HasReceived(7));

    // A backslash is part of a Linux file name: the name is all that follows the last '/'.
    const std::string name = "KX20\\4.2-6.pch";
    Write(name, "#patch\n" + std::string(2000, 'p'));
    std::vector<std::string> args = login;
    args.insert(args.end(), {"--package", In(name)});
    const CtlRun run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const ServerSettings sent = Received(7);
    EXPECT_EQ(sent.operation, kOpFirmwareUpdate);
    EXPECT_EQ(FieldText(sent.domainName), name);
    // The path when the record can hold it.
    EXPECT_EQ(FieldText(sent.description),
              In(name).size() < sizeof sent.description ? In(name) : "");
    EXPECT_EQ(EmulatorProcess::ReadFile(m_emulator->StateDir() / "pkg-7-1.bin"),
              EmulatorProcess::ReadFile(m_dir / name));
}

// Bytes as the emulator's configuration gives them: each as the character of its value.
std::string ByteText(const std::string& bytes)
{
    // Bytes above 127 are not valid UTF-8 by themselves, and the JSON library refuses to write
    // such a string. Reading them as Latin-1 turns byte 0x93 into character U+0093, which can be
    // written as UTF-8 and still stands for the same byte.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

TEST_F(CtlCommands, TextsAreReadAndSentInTheCodePageOfTheLanguageVariant)
{
    // "Tokyo" and "Osaka" in kanji, as the Japanese wizard stores them (CP932).
    const std::string tokyo = "\x93\x8c\x8b\x9e";
    // Two bytes for each of the two characters; these are the exact bytes the appliance must
    // receive at the end.
    const std::string osaka = "\x91\xe5\x8d\xe3";
    ASSERT_TRUE(Start({Configured(7, 3, ByteText(tokyo))}));
    struct Case {
        std::vector<std::string> lang;
        const char* locale;
        const char* hostName;
    };
    // Byte pairs 93 8c and 8b 9e are one kanji each in CP932, while CP1252 makes four separate
    // characters of them: 93 is the opening quotation mark U+201C, 8c is U+0152, 8b is U+2039 and
    // 9e is U+017E.
    const Case cases[] = {
        {{}, "ja_JP.UTF-8", "\u6771\u4eac"},
        {{"--lang", "1041"}, "C.UTF-8", "\u6771\u4eac"},
        // The same bytes read as CP1252 by the other variants; --lang wins over the locale.
        {{}, "de_DE.UTF-8", "\u201c\u0152\u2039\u017e"},
        {{"--lang", "1033"}, "ja_JP.UTF-8", "\u201c\u0152\u2039\u017e"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"list", "--json"};
        args.insert(args.end(), c.lang.begin(), c.lang.end());
        // The list given here replaces the default environment, so the time scale has to be
        // repeated beside the locale. LC_ALL is used because it overrides the other locale
        // variables a machine may have set.
        const CtlRun run = Run(args, {}, {kEnv[0], std::string("LC_ALL=") + c.locale});
        ASSERT_EQ(run.status, 0) << c.locale << run.err;
        EXPECT_EQ(json::parse(run.out)[0]["hostName"], std::string(c.hostName)) << c.locale;
    }

    // The description is "Osaka" in kanji, which CP1252 has no characters for.
    const std::vector<std::string> setup = {
        "setup",           "7",      "--user", "admin",
        "--password-file", In("pw"), "--set",  "description=\u5927\u962a"};
    std::vector<std::string> english = setup;
    english.insert(english.end(), {"--lang", "1033"});
    // Text that the chosen code page cannot hold is refused by field name, not sent with
    // replacement characters. This run goes first, while no record has been received yet.
    const CtlRun refused = Run(english);
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("description: "), std::string::npos) << refused.err;
    EXPECT_FALSE(HasReceived(7));

    std::vector<std::string> japanese = setup;
    japanese.insert(japanese.end(), {"--lang", "1041"});
    const CtlRun run = Run(japanese);
    ASSERT_EQ(run.status, 0) << run.err;
    const ServerSettings sent = Received(7);
    EXPECT_EQ(FieldText(sent.description), osaka);
    // The host name was not given on the command line. It was decoded from the appliance's record
    // and encoded again, and has to come back as the same four bytes.
    EXPECT_EQ(FieldText(sent.hostName), tokyo);
}

TEST_F(CtlCommands, EachNewSetsUpEveryNewApplianceAndOneFailureStopsNoOther)
{
    // The failing appliance stands between two that succeed, so the third shows that the run went
    // on after the error. Number 7 is already configured and must not be picked.
    ASSERT_TRUE(
        Start({NewAppliance(11, 2), NewAppliance(12, 3, {{"results", {{"0", {{"code", 3}}}}}}),
               NewAppliance(13, 4), Configured(7, 5, "fileserver")}));
    // {n} becomes the position among the new appliances, counted from 1: kx-1, kx-2 and kx-3 for
    // 11, 12 and 13.
    const CtlRun run = Run({"setup", "--each-new", "--settings", In("office.json"), "--set",
                            "hostName=kx-{n}", "--json"});
    // One failure is enough to make the whole run end in 1, although two setups succeeded.
    EXPECT_EQ(run.status, 1) << run.err;
    const json summary = json::parse(run.out);
    EXPECT_EQ(summary["succeeded"], 2);
    EXPECT_EQ(summary["failed"], 1);
    // Fatal, since the loop below indexes three rows.
    ASSERT_EQ(summary["appliances"].size(), 3u) << run.out;
    for (int n = 0; n < 3; ++n) {
        const json& row = summary["appliances"][static_cast<std::size_t>(n)];
        EXPECT_EQ(row["hostName"], "kx-" + std::to_string(n + 1));
        // Index 1 is appliance 12, the one set to answer with an error; the rows on either side
        // must report 0.
        EXPECT_EQ(row["status"], n == 1 ? 1 : 0) << row.dump();
        // Whether an appliance was found again under its new settings is asked only of those whose
        // setup succeeded.
        if (n != 1) {
            EXPECT_EQ(row["foundAgain"], true) << row.dump();
        }
    }
    EXPECT_NE(run.err.find("The appliance reported error 3."), std::string::npos) << run.err;
    // The configured appliance was left alone.
    EXPECT_FALSE(HasReceived(7));
    // A separate run confirms that the new names are really in use and that the configured
    // appliance kept its own. kx-2 is left out because its setup failed.
    const CtlRun list = Run({"list"});
    for (const char* name : {"kx-1", "kx-3", "fileserver"})
        EXPECT_NE(list.out.find(name), std::string::npos) << list.out;
}

// The first byte of `text` that a terminal would obey rather than show: a C0 control other
// than the line break, DEL, or a C1 control (UTF-8 C2 80 to C2 9F); empty when there is none.
std::string Obeyed(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\n') || c == 0x7F || c1)
            return "byte " + std::to_string(c) + " at " + std::to_string(i);
    }
    return {};
}

TEST_F(CtlCommands, ApplianceTextsReachTheTerminalAsVisibleEscapes)
{
    struct Case {
        const char* hostName;
        const char* description;
        const char* shown; // the host name as printed
    } cases[] = {
        {"\x1b[31mred", "colours", "\\x1b[31mred"},
        {"\x1b]0;owned\x07", "a new window title", "\\x1b]0;owned\\x07"},
        {"a\r\n99  forged", "a forged line", "a\\r\\n99  forged"},
        {"del\x7f", "x\r\n7  forged-row  configured", "del\\x7f"},
        // Bytes that are no CP1252 character read as U+FFFD.
        {"odd\x81\x9d", "\x1b[2J\x1b[H", "odd\ufffd\ufffd"},
    };
    json appliances = json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int id = 21 + static_cast<int>(i);
        json a = Configured(id, id, ByteText(cases[i].hostName));
        a["record"]["description"] = ByteText(cases[i].description);
        a["versionText"] = ByteText("SetupVersion-1\x1b[8m");
        appliances.push_back(a);
    }
    ASSERT_TRUE(Start(appliances));
    const auto clean = [](const CtlRun& run, const std::string& what) {
        EXPECT_EQ(Obeyed(run.out), "") << what << "\n" << run.out;
        EXPECT_EQ(Obeyed(run.err), "") << what << "\n" << run.err;
    };

    const CtlRun list = Run({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    clean(list, "list");
    // The header and one line per appliance, whatever their texts hold.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'),
              static_cast<std::ptrdiff_t>(std::size(cases)) + 1)
        << list.out;
    for (const Case& c : cases)
        EXPECT_NE(list.out.find(c.shown), std::string::npos) << c.shown << "\n" << list.out;
    EXPECT_NE(list.out.find("SetupVersion-1\\x1b[8m"), std::string::npos) << list.out;

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string id = std::to_string(21 + i);
        const std::vector<std::string> login = {"--user", "admin", "--password-file", In("pw")};
        std::vector<std::string> show = {"show", id};
        show.insert(show.end(), login.begin(), login.end());
        const CtlRun shown = Run(show);
        ASSERT_EQ(shown.status, 0) << shown.err;
        clean(shown, "show " + id);
        EXPECT_EQ(shown.out.rfind(cases[i].shown, 0), 0u) << shown.out;

        std::vector<std::string> dry = {"setup", id, "--set", "hostName=plain", "--dry-run"};
        dry.insert(dry.end(), login.begin(), login.end());
        const CtlRun preview = Run(dry);
        ASSERT_EQ(preview.status, 0) << preview.err;
        clean(preview, "setup --dry-run " + id);
        EXPECT_NE(preview.out.find(cases[i].shown), std::string::npos) << preview.out;
    }
    EXPECT_FALSE(HasReceived(21));
}

TEST_F(CtlCommands, TheWarningAboutAnOpenProfileDecidesOnItsFields)
{
    ASSERT_TRUE(Start({Configured(7, 3, "fileserver")}));
    struct Case {
        json fields;
        mode_t mode;
        bool warned;
    } cases[] = {
        {{{"ispPassword", "secret99"}}, 0644, true},
        {{{"ispPassword", "secret99"}}, 0600, false},
        // An empty password is none; a value that reads like a key is no key.
        {{{"ispPassword", ""}}, 0644, false},
        {{{"ispUser", "adminPassword"}, {"description", "\"ispPassword\""}}, 0644, false},
    };
    for (const Case& c : cases) {
        Write("open.json", json{{"version", 1}, {"mode", "setup"}, {"fields", c.fields}}.dump(),
              c.mode);
        const CtlRun run = Run({"setup", "7", "--user", "admin", "--password-file", In("pw"),
                                "--settings", In("open.json"), "--dry-run"});
        EXPECT_EQ(run.status, 0) << c.fields.dump() << run.err;
        EXPECT_EQ(run.err.find("holds passwords and can be read by others") != std::string::npos,
                  c.warned)
            << c.fields.dump() << " " << c.mode << "\n"
            << run.err;
    }
}

TEST_F(CtlCommands, APasswordTypedOnATerminalIsAskedForAndNotShown)
{
    ASSERT_TRUE(Start({Configured(7, 3, "fileserver")}));
    const std::vector<std::string> args = {"--broadcast", "127.255.255.255", "show", "7", "--user",
                                           "admin",       "--password-stdin"};
    // From a pipe or a file: its first line, without a prompt.
    const CtlRun piped =
        Run({"show", "7", "--user", "admin", "--password-stdin"}, std::string(kPassword) + "\n");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err.find("Password"), std::string::npos) << piped.err;

    {
        CtlOnTerminal terminal;
        ASSERT_TRUE(terminal.Start(args, kEnv));
        ASSERT_TRUE(terminal.WaitFor("Password: ")) << terminal.Shown();
        ASSERT_TRUE(terminal.WaitForEcho(false)) << terminal.Shown();
        terminal.Type(std::string(kPassword) + "\n");
        const int status = terminal.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << terminal.Shown();
        EXPECT_NE(terminal.Shown().find("office.lan"), std::string::npos) << terminal.Shown();
        EXPECT_EQ(terminal.Shown().find(kPassword), std::string::npos) << terminal.Shown();
        EXPECT_TRUE(terminal.EchoOn());
    }
    // Ended at the prompt by ^C or a signal: the echo is back, and the signal ended it.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        CtlOnTerminal terminal;
        ASSERT_TRUE(terminal.Start(args, kEnv));
        ASSERT_TRUE(terminal.WaitForEcho(false)) << terminal.Shown();
        if (signal == SIGINT)
            terminal.Type("\x03");
        else
            terminal.Signal(signal);
        const int status = terminal.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(terminal.EchoOn());
    }
}

// True once a socket of this namespace holds the reply port, looked for up to `timeoutMs`.
bool ReplyPortHeld(int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        std::ifstream table("/proc/thread-self/net/udp");
        std::string line;
        std::getline(table, line); // the heading
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local;
            if (fields >> slot >> local && local.ends_with(":1E6D"))
                return true;
        }
        usleep(10 * 1000);
    }
    return false;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(CtlCommands, ListNamesTenThousandAppliancesAnsweringAtOnce)
{
    constexpr int kBurst = 10000;
    const json list = ApplianceCrowd(kBurst);
    // No trace: a line per answer would spread the burst out.
    m_emulator->SetTracing(false);
    ASSERT_TRUE(Start(list));
    const CtlRun run = Run({"list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Count(run.out, "\n"), 1u + kBurst); // the heading and a row each
    EXPECT_EQ(Count(run.out, " nas-"), static_cast<std::size_t>(kBurst));
    EXPECT_NE(run.out.find("nas-9999 "), std::string::npos);
    EXPECT_EQ(run.err.find("dropped"), std::string::npos) << run.err;
}

// Answers the system dropped while kx20ctl could not read them (stopped, as a busy machine may
// leave it unscheduled): it lists the appliances whose answers were kept, and says on standard
// error how many were dropped and what to do.
TEST_F(CtlCommands, ListSaysHowManyAnswersTheSystemDropped)
{
    CtlOnTerminal terminal;
    ASSERT_TRUE(terminal.Start({"--broadcast", "127.255.255.255", "list"}, kEnv));
    ASSERT_TRUE(ReplyPortHeld(10000)) << terminal.Shown();
    terminal.Signal(SIGSTOP);
    ReplyFlood flood;
    const int answers = flood.Answers(40, 500);
    const bool overflowed = flood.Overflow(20);
    terminal.Signal(SIGCONT);
    const int status = terminal.Wait();
    ASSERT_TRUE(overflowed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << terminal.Shown();
    EXPECT_EQ(Count(terminal.Shown(), "flood-"), static_cast<std::size_t>(answers));
    EXPECT_NE(terminal.Shown().find("kx20ctl: some appliances may be missing: the system dropped " +
                                    std::to_string(flood.Dropped()) +
                                    " of the answers; run the command again to find them."),
              std::string::npos)
        << terminal.Shown();
}

TEST(CtlFiles, AHostileProfileOrPasswordFileIsRefusedQuotingNothingOfIt)
{
    const fs::path dir =
        fs::temp_directory_path() / ("kx20ctl-hostile-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const hostile::File& file : hostile::Files()) {
        SCOPED_TRACE(file.name);
        const std::string path = hostile::Make(dir.string(), file);
        // A FIFO opened blocking would hold kx20ctl until the limit.
        const CtlRun run = RunCtl({"setup", "new", "--settings", path}, {}, {}, 10000);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "kx20ctl: " + path + file.profile + "\n");
        EXPECT_EQ(run.err.find("Secret"), std::string::npos);
        if (file.password == nullptr)
            continue;
        const CtlRun login =
            RunCtl({"show", "new", "--user", "admin", "--password-file", path}, {}, {}, 10000);
        EXPECT_EQ(login.status, 2);
        EXPECT_EQ(login.err, "kx20ctl: " + path + file.password + "\n");
    }
    fs::remove_all(dir);
}

TEST(CtlUsage, AUsageErrorIsOneLineAndAPointerToTheHelp)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"--no-such-option", "list"},
        {"-x", "list"},
        {"list", "--timeout"},
        {"list", "--timeout", "0"},
        {"list", "--timeout", "-5"},
        {"list", "--timeout", "1e3"},
        {"list", "--timeout=soon"},
        {"show"},
        {"setup", "new"},
        {"list", "--json=yes"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        const CtlRun run = RunCtl(args, {}, {}, 10000);
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_EQ(run.out, "") << line;
        const std::size_t first = run.err.find('\n');
        EXPECT_EQ(run.err.rfind("kx20ctl: ", 0), 0u) << line << "\n" << run.err;
        EXPECT_EQ(run.err.substr(first + 1), "Try 'kx20ctl --help'.\n") << line << "\n" << run.err;
    }
    const CtlRun help = RunCtl({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: kx20ctl", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--timeout SECONDS"), std::string::npos) << help.out;
}

} // namespace
