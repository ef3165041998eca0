// SPDX-License-Identifier: GPL-3.0-or-later
// The mode word anywhere in the command line, and the wizard's own options.
#include <gtest/gtest.h>

#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "app/CommandLine.h"

#include <vector>

namespace {

TEST(CommandLine, ServiceAnywhereInAnyCaseSelectsServiceMode)
{
    struct Case {
        const char* line;
        bool service;
    } cases[] = {
        {"/usr/bin/kx20-setup service", true},
        {"/usr/bin/kx20-setup SERVICE", true},
        {"/usr/bin/kx20-setup /service", true},
        {"/usr/bin/kx20-setup --Service", true},
        {"/usr/bin/kx20-setup myservicetool", true}, // inside a longer word
        {"/opt/service-tools/kx20-setup", true},     // in the program's own path
        {"/usr/bin/kx20-setup", false},              // no arguments
        {"", false},
        {"/usr/bin/kx20-setup servic e --lang 1041", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAllControlsSheet::IsServiceCommandLine(QString::fromUtf8(c.line)), c.service)
            << c.line;
        theApp.ResetSharedState();
        AfxSetCommandLine(QString::fromUtf8(c.line));
        CAllControlsSheet sheet(QStringLiteral("Pellory Setup"), nullptr, 0);
        EXPECT_EQ(sheet.GetPageCount(), c.service ? 8 : 9) << c.line;
        EXPECT_EQ(theApp.m_bServiceMode, c.service ? 1 : 0) << c.line;
        if (c.service)
            EXPECT_EQ(sheet.GetPage(ServicePage::Selection), &sheet.m_sselectPage) << c.line;
        else
            EXPECT_EQ(sheet.GetPage(SetupPage::Host), &sheet.m_networkPage) << c.line;
    }
    AfxSetCommandLine(QString());
}

CommandLineOptions Parse(std::initializer_list<const char*> words)
{
    // The first word stands for the program's path. It contains "service" on purpose, so tests
    // through this helper also show that the path does not disturb the options.
    QStringList args{QStringLiteral("/opt/service/kx20-setup")};
    for (const char* w : words)
        args << QString::fromUtf8(w);
    return ParseCommandLine(args);
}

TEST(CommandLine, OptionsAreRead)
{
    // The three lines cover the accepted spellings: two dashes, an equals sign, and a single dash.
    EXPECT_EQ(Parse({"--lang", "1041"}).langId, 1041);
    EXPECT_EQ(Parse({"service", "--lang=1031"}).langId, 1031);
    EXPECT_EQ(Parse({"-lang", "1028"}).langId, 1028);
    // A repeated option adds to the list instead of replacing it, and the order given is kept even
    // when the spellings are mixed.
    EXPECT_EQ(Parse({"--broadcast", "127.255.255.255", "--broadcast=10.1.255.255"}).broadcast,
              (QStringList{QStringLiteral("127.255.255.255"), QStringLiteral("10.1.255.255")}));
    EXPECT_EQ(
        Parse({"--interface", "eth0", "-interface", "wlp3s0", "--interface=br-lan"}).interfaces,
        (QStringList{QStringLiteral("eth0"), QStringLiteral("wlp3s0"), QStringLiteral("br-lan")}));
    // "service" as the value of --interface is the interface's name, not the mode word.
    EXPECT_EQ(Parse({"--interface", "service0"}).interfaces,
              QStringList{QStringLiteral("service0")});
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
    EXPECT_TRUE(Parse({"-v"}).version);
    // Zero stands for "no language given". It cannot be confused with a typed value, because
    // "--lang 0" is an error in the malformed options test.
    EXPECT_EQ(Parse({}).langId, 0);
    EXPECT_FALSE(Parse({}).help);
}

TEST(CommandLine, TheModeWordInEveryFormIsNeverRefused)
{
    // Several of these look like options, and "-Service=1" even carries a value, yet none may be
    // reported as unknown.
    for (const char* word : {"service", "SERVICE", "Service", "/service", "-service", "--service",
                             "--SERVICE", "-Service=1", "myservicetool", "xSeRvIcEx"}) {
        // The word stands both before --lang and after its value. Reading 1041 and --version
        // correctly shows that it neither ends the parsing nor swallows its neighbours.
        const CommandLineOptions options = Parse({word, "--lang", "1041", word, "--version"});
        EXPECT_TRUE(options.error.isEmpty()) << word << ": " << qPrintable(options.error);
        EXPECT_EQ(options.langId, 1041) << word;
        EXPECT_TRUE(options.version) << word;
    }
}

TEST(CommandLine, QtOptionsAndPlainWordsAreLeftAlone)
{
    // Words meant for Qt and words that are no options must pass without an error, including a
    // lone "-" and the option-like word that follows a bare "--".
    for (const auto& words : std::vector<std::vector<const char*>>{
             {"-platform", "offscreen"},
             {"--style", "Fusion", "-reverse"},
             {"-qwindowtitle", "KX20 service tool"}, // a value with the word stays a value
             {"-display", ":1", "-geometry", "640x480"},
             {"anything", "/x", "-", "--", "--not-an-option"}}) {
        QStringList args{QStringLiteral("kx20-setup")};
        for (const char* w : words)
            args << QString::fromUtf8(w);
        const CommandLineOptions options = ParseCommandLine(args);
        EXPECT_TRUE(options.error.isEmpty())
            << qPrintable(args.join(u' ')) << ": " << qPrintable(options.error);
        // Besides raising no error, these words must not be taken for a language.
        EXPECT_EQ(options.langId, 0) << qPrintable(args.join(u' '));
    }
}

TEST(CommandLine, UnknownAndMalformedOptionsAreErrors)
{
    // Each case names a part the message must contain, usually the offending word. The
    // 16-character interface name is one too long, as Linux reserves 16 bytes for a name including
    // its NUL.
    struct Case {
        std::initializer_list<const char*> words;
        const char* errorPart;
    } cases[] = {
        {{"-x"}, "'x'"},
        {{"service", "--verbose"}, "'verbose'"},
        {{"--lang"}, "--lang"},
        {{"--broadcast"}, "--broadcast"},
        {{"--lang", "japanese"}, "japanese"},
        {{"--lang", "0"}, "not 0"},
        {{"--lang", "service"}, "not service"}, // the value of --lang, not the mode word
        {{"--help=yes"}, "help"},
        {{"--interface"}, "--interface"},
        {{"--interface", ""}, "--interface"},
        {{"--interface", "a-name-of-16-chr"}, "a-name-of-16-chr"}, // longer than the kernel takes
        {{"--interface", "eth0/1"}, "eth0/1"},
        {{"--interface", "eth0:1"}, "eth0:1"}, // an address label, not an interface
    };
    for (const Case& c : cases) {
        const CommandLineOptions options = Parse(c.words);
        // Looking for the part also fails when there is no error at all, since an empty message
        // contains none of these texts.
        EXPECT_TRUE(options.error.contains(QString::fromUtf8(c.errorPart)))
            << *c.words.begin() << ": \"" << qPrintable(options.error) << '"';
    }
}

TEST(CommandLine, SharedStateStartsAtZero)
{
    // A local object is used because other tests change theApp, whose values would then say
    // nothing about the start state.
    CSetupApp app; // a fresh object, as at program start
    EXPECT_EQ(app.m_bServiceMode, 0);
    EXPECT_EQ(app.m_nServiceItem, 0);
    EXPECT_EQ(app.m_nServerId, 0);
    EXPECT_EQ(app.m_nServerTag, 0);
    EXPECT_EQ(app.m_bAckedTransfer, 0);
    EXPECT_EQ(app.m_nStep, 0);
    EXPECT_EQ(app.m_bNewServer, 0);
    // Going through the login block byte by byte also covers fields that are not named here; the
    // assertion stops at the first byte that is not zero and prints its index.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&app.m_login);
    for (size_t i = 0; i < sizeof app.m_login; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // The new-server flag is the login block's last field.
    app.m_bNewServer = 1;
    // The flag was set through m_bNewServer and is read through the login block, so the two must
    // stay one value under two names.
    EXPECT_EQ(app.m_login.newServer, 1);
}

} // namespace
