// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the protocol tests: a private network namespace first, then the tests.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/NetNamespace.h"

int main(int argc, char** argv)
{
    const std::string why = EnterPrivateNetwork();
    if (!why.empty())
        std::fprintf(stderr, "note: tests that open sockets will %s: %s\n",
                     std::getenv("CI") != nullptr ? "fail" : "be skipped", why.c_str());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
