// The mode word anywhere in the command line, and the wizard's own options.
#include <gtest/gtest.h>

#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "app/CommandLine.h"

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
        EXPECT_EQ(sheet.GetPage(2), c.service ? static_cast<CPropertyPage*>(&sheet.m_sselectPage)
                                              : static_cast<CPropertyPage*>(&sheet.m_networkPage));
    }
    AfxSetCommandLine(QString());
}

TEST(CommandLine, OptionsAreReadAndOtherWordsLeftAlone)
{
    const auto parse = [](std::initializer_list<const char*> words) {
        QStringList args{QStringLiteral("kx20-setup")};
        for (const char* w : words)
            args << QString::fromUtf8(w);
        return ParseCommandLine(args);
    };
    EXPECT_EQ(parse({"--lang", "1041"}).langId, 1041);
    EXPECT_EQ(parse({"service", "--lang=1031"}).langId, 1031);
    EXPECT_FALSE(parse({"--lang", "japanese"}).error.isEmpty());
    EXPECT_FALSE(parse({"--lang"}).error.isEmpty());
    EXPECT_EQ(parse({"--broadcast", "127.255.255.255", "--broadcast=10.1.255.255"}).broadcast,
              (QStringList{QStringLiteral("127.255.255.255"), QStringLiteral("10.1.255.255")}));
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    const CommandLineOptions plain = parse({"/service", "-x", "anything"});
    EXPECT_TRUE(plain.error.isEmpty());
    EXPECT_EQ(plain.langId, 0);
}

TEST(CommandLine, SharedStateStartsAtZero)
{
    CSetupApp app; // a fresh object, as at program start
    EXPECT_EQ(app.m_bServiceMode, 0);
    EXPECT_EQ(app.m_nServiceItem, 0);
    EXPECT_EQ(app.m_nServerId, 0);
    EXPECT_EQ(app.m_nServerTag, 0);
    EXPECT_EQ(app.m_bAckedTransfer, 0);
    EXPECT_EQ(app.m_nStep, 0);
    EXPECT_EQ(app.m_bNewServer, 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&app.m_login);
    for (size_t i = 0; i < sizeof app.m_login; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // The new-server flag is the login block's last field.
    app.m_bNewServer = 1;
    EXPECT_EQ(app.m_login.newServer, 1);
}

} // namespace
