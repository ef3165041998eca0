// Entry of the finish page tests: a private network namespace while the process has one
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
    // Discovery ends 1 s after the last reply, acknowledgements wait 200 ms, result waits 1 s.
    // The wait-limit test runs in a process of its own with a far smaller factor.
    setenv("KX20_TEST_TIME_SCALE", "0.2", 0);
    // Offscreen unless a test entry asks for a real (virtual) display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Services::SelectStringVariant(1033);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
