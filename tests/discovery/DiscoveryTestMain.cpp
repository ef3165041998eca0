// Entry of the server list tests: a private network namespace while the process has one
// thread, shortened protocol waits, then the offscreen QApplication and the tests.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/Services.h"
#include "support/NetNamespace.h"

int main(int argc, char** argv)
{
    const std::string why = EnterPrivateNetwork();
    if (!why.empty())
        std::fprintf(stderr, "note: tests that open sockets will %s: %s\n",
                     std::getenv("CI") != nullptr ? "fail" : "be skipped", why.c_str());
    // Shortened waits: discovery ends 1.5 s after the last reply, login waits 300 ms, which
    // leaves an emulator of 60 appliances time to answer on a loaded machine.
    setenv("KX20_TEST_TIME_SCALE", "0.3", 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Services::SelectStringVariant(1033);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
