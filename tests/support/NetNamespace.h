// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Moves the test process into a network namespace of its own with only the loopback
// interface up, so every socket a test opens is private to it: port 7789 cannot clash
// with another test or program, and no datagram can reach the machine's interfaces.
// 255.255.255.255 is routed to the loopback interface there.

#include <cstdlib>
#include <string>

// Returns an empty text on success, or why the namespace could not be made. Call it
// while the process has one thread (first thing in main).
std::string EnterPrivateNetwork();

// True once EnterPrivateNetwork succeeded.
bool InPrivateNetwork();

// For tests that open sockets: skips the test (or fails it under CI=true) outside a
// private network namespace.
#define KX20_REQUIRE_PRIVATE_NETWORK()                                                             \
    do {                                                                                           \
        if (!InPrivateNetwork()) {                                                                 \
            if (std::getenv("CI") != nullptr)                                                      \
                FAIL() << "no private network namespace (needs root or user namespaces)";          \
            GTEST_SKIP() << "no private network namespace (needs root or user namespaces)";        \
        }                                                                                          \
    } while (false)
