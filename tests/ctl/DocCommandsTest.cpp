// SPDX-License-Identifier: GPL-3.0-or-later
// The kx20ctl examples of the README and of the manual page, read from them here and run by
// the shell exactly as written, each against emulated appliances of its own: a new one and a
// configured "fileserver". The test's private network routes the limited broadcast to the
// loopback interface, so kx20ctl's defaults reach the emulator and nothing else.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "ctl/CtlProcess.h"
#include "support/EmulatorProcess.h"
#include "support/NetNamespace.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kPassword = "secret";

std::vector<std::string> Lines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The shell block of the README's kx20ctl section.
std::vector<std::string> ReadmeExamples()
{
    const std::vector<std::string> lines = Lines(fs::path(KX20_SOURCE_DIR) / "README.md");
    std::vector<std::string> examples;
    bool section = false;
    bool block = false;
    for (const std::string& line : lines) {
        if (line.starts_with("## "))
            section = line == "## kx20ctl: the command line";
        else if (section && !block && line == "```sh")
            block = true;
        else if (block && line == "```")
            break;
        else if (block && !line.empty())
            examples.push_back(line);
    }
    return examples;
}

// The commands of the manual page's EXAMPLES: each the bold line after a .TP, its roff
// escapes undone.
std::vector<std::string> ManExamples()
{
    const std::vector<std::string> lines =
        Lines(fs::path(KX20_SOURCE_DIR) / "data" / "man" / "kx20ctl.1.in");
    std::vector<std::string> examples;
    bool section = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH "))
            section = lines[i] == ".SH EXAMPLES";
        if (!section || lines[i] != ".TP" || i + 1 >= lines.size() ||
            !lines[i + 1].starts_with(".B "))
            continue;
        std::string command = lines[i + 1].substr(3);
        for (std::size_t at; (at = command.find("\\-")) != std::string::npos;)
            command.erase(at, 1);
        examples.push_back(command);
    }
    return examples;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

const json kAppliances = {
    {{"serverId", 3},
     {"address", "127.0.0.2"},
     {"versionText", "SetupVersion-1"},
     {"record", {{"hostName", ""}, {"adminPath", "admin"}}}},
    {{"serverId", 7},
     {"address", "127.0.0.3"},
     {"versionText", "SetupVersion-1"},
     {"user", "admin"},
     {"password", kPassword},
     {"record",
      {{"hostName", "fileserver"},
       {"domainName", "office.lan"},
       {"localIp", "127.0.0.3"},
       {"subnetMask", "255.0.0.0"},
       {"gateway", "127.0.0.1"},
       {"primaryDns", "127.0.0.1"},
       {"adminPath", "admin"}}}},
};

// The files the examples name: the login's password in ~/.kx20pw, the profiles and the
// package in the current folder.
void WriteFiles(const fs::path& dir)
{
    const auto write = [&dir](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        chmod((dir / name).c_str(), 0600);
    };
    write(".kx20pw", std::string(kPassword) + "\n");
    write("setup.pkg", "#package\n" + std::string(2500, 'p'));
    write("office.json", json{{"version", 1},
                              {"mode", "setup"},
                              {"fields",
                               {{"domainName", "office.lan"},
                                {"localIp", "127.0.0.2"},
                                {"subnetMask", "255.0.0.0"},
                                {"gateway", "127.0.0.1"},
                                {"primaryDns", "127.0.0.1"},
                                {"dhcpFlag", false},
                                {"fixedIpFlag", false},
                                {"adminPassword", "office99"}}}}
                             .dump());
    write("backup.json", json{{"version", 1},
                              {"mode", "service"},
                              {"fields",
                               {{"operation", 2},
                                {"hostName", "backup-pc"},
                                {"localIp", "127.0.0.9"},
                                {"workgroup", "backups"},
                                {"ispUser", "bob"}}}}
                             .dump());
}

TEST(CtlDocuments, EveryExampleRunsAsWritten)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    const std::vector<std::string> readme = ReadmeExamples();
    const std::vector<std::string> man = ManExamples();
    // Guards against reading nothing: both documents show every command.
    ASSERT_GE(readme.size(), 6u);
    ASSERT_GE(man.size(), 5u);
    std::vector<std::pair<std::string, std::string>> examples;
    for (const std::string& line : readme)
        examples.emplace_back("README.md", line);
    for (const std::string& line : man)
        examples.emplace_back("kx20ctl.1", line);

    const fs::path base = fs::temp_directory_path() / ("kx20ctl-docs-" + std::to_string(getpid()));
    const std::string bin = fs::path(KX20CTL_BIN).parent_path().string();
    int n = 0;
    for (const auto& [document, line] : examples) {
        SCOPED_TRACE(document + ": " + line);
        EXPECT_NE(line.find("kx20ctl "), std::string::npos);
        const fs::path dir = base / std::to_string(++n);
        fs::create_directories(dir);
        WriteFiles(dir);
        EmulatorProcess emulator(std::getenv("KX20_APPLIANCE_BIN"), dir / "emulator");
        fs::create_directories(dir / "emulator");
        ASSERT_TRUE(emulator.Start(json{{"appliances", kAppliances}}.dump()));

        const fs::path here = fs::current_path();
        fs::current_path(dir);
        const CtlRun run =
            RunProgram({"/bin/sh", "-c", line}, {},
                       {"HOME=" + dir.string(), "PATH=" + bin + ":/usr/bin:/bin",
                        std::string("KX20_PW=") + kPassword, "KX20_TEST_TIME_SCALE=0.1"});
        fs::current_path(here);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("kx20ctl: "), std::string::npos) << run.err;
        EXPECT_EQ(JsonSchemaProblem(Words(line), run), "");
        const EmulatorExit exit = emulator.Stop();
        EXPECT_EQ(exit.status, 0) << exit.out << exit.err;
    }
    fs::remove_all(base);
}

} // namespace
