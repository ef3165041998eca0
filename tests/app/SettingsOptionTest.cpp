// SPDX-License-Identifier: GPL-3.0-or-later
// --settings FILE: read with the other options, its file name never taken for the mode word,
// and a profile that cannot be used, or a file that is no profile, ends the start with a
// message naming the file, the place and the field.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

#include "app/CAllControlsSheet.h"
#include "app/CommandLine.h"
#include "settings/HostileProfiles.h"

namespace {

// The first test parses in-process: ParseCommandLine must yield the file name, while
// ModeCommandLine feeds IsServiceCommandLine, which must find the mode word only where it stands
// by itself. The second writes profiles to a temporary directory, starts the setup program on each
// and compares its exit code and complete error output. Args() puts the program name in front for
// the parsing calls; QProcess takes the program separately, so the second test passes bare
// options.
QStringList Args(std::initializer_list<const char*> words)
{
    QStringList args{QStringLiteral("kx20-setup")};
    for (const char* w : words)
        args << QString::fromUtf8(w);
    return args;
}

TEST(SettingsOption, TheFileIsReadAndItsNameIsNoModeWord)
{
    struct Case {
        std::initializer_list<const char*> words;
        const char* settings;
        bool service;
    } cases[] = {
        {{"--settings", "/srv/service-desk/site.json"}, "/srv/service-desk/site.json", false},
        {{"--settings=service.json"}, "service.json", false},
        {{"-settings", "a.json", "service"}, "a.json", true},
        {{"service", "--settings", "disk.json"}, "disk.json", true},
        {{"--lang", "1041"}, "", false},
        {{"--interface", "service0", "--interface=services"}, "", false},
    };
    // "--settings=service.json" must stay in setup mode although the name contains "service",
    // while "-settings a.json service" selects service mode through its last word.
    for (const Case& c : cases) {
        const QStringList args = Args(c.words);
        const CommandLineOptions options = ParseCommandLine(args);
        EXPECT_TRUE(options.error.isEmpty()) << qPrintable(options.error);
        EXPECT_EQ(options.settings.toStdString(), c.settings);
        EXPECT_EQ(CAllControlsSheet::IsServiceCommandLine(ModeCommandLine(args)), c.service)
            << qPrintable(args.join(u' '));
    }
    // Other options and their values stay in the mode command line, in their order.
    EXPECT_EQ(ModeCommandLine(Args({"--lang", "1041", "service"})),
              QStringLiteral("kx20-setup --lang 1041 service"));
    EXPECT_TRUE(ParseCommandLine(Args({"--settings"})).error.contains(QStringLiteral("settings")));
    EXPECT_TRUE(UsageText().contains(QStringLiteral("--settings FILE")));
}

struct WizardEnd {
    int status = -1;
    std::string err;
};

// The wizard started with `args`, to its end before any window (at most 20 s).
WizardEnd RunWizard(const QStringList& args, const QString& runtimeDir)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KX20_SETUP_BIN), args);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

TEST(SettingsOption, AProfileThatCannotBeUsedEndsTheStartWithItsMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string bad = dir.filePath(QStringLiteral("bad.json")).toStdString();
    std::ofstream(bad) << R"({"version": 1, "mode": "setup", "fields": {"localIp": "10.0.0.300"}})";
    const std::string other = dir.filePath(QStringLiteral("service.json")).toStdString();
    std::ofstream(other) << R"({"version": 1, "mode": "service", "fields": {"operation": 5}})";
    struct Case {
        QStringList args;
        std::string message;
    } cases[] = {
        {{QStringLiteral("--settings"), QString::fromStdString(bad)},
         "kx20-setup: " + bad + ", line 1, column 44: localIp: Please check the IP address.\n"},
        {{QStringLiteral("--settings"), QString::fromStdString(other)},
         "kx20-setup: " + other +
             " holds the settings of a service operation: start "
             "\"kx20-setup service --settings " +
             other + "\"\n"},
        {{QStringLiteral("--settings"), dir.filePath(QStringLiteral("none.json"))},
         "kx20-setup: cannot read " + dir.filePath(QStringLiteral("none.json")).toStdString() +
             ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const WizardEnd end = RunWizard(c.args, dir.path());
        EXPECT_EQ(end.status, 2);
        EXPECT_EQ(end.err, c.message);
    }
}

TEST(SettingsOption, AHostileProfileIsRefusedQuotingNothingOfIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const hostile::File& file : hostile::Files()) {
        SCOPED_TRACE(file.name);
        const std::string path = hostile::Make(dir.path().toStdString(), file);
        // A FIFO with no writer, opened blocking, would hold the wizard until the time limit.
        const WizardEnd end =
            RunWizard({QStringLiteral("--settings"), QString::fromStdString(path)}, dir.path());
        EXPECT_EQ(end.status, 2);
        EXPECT_EQ(end.err, "kx20-setup: " + path + file.profile + "\n");
        EXPECT_EQ(end.err.find("Secret"), std::string::npos);
    }
}

} // namespace
