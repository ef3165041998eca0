// SPDX-License-Identifier: GPL-3.0-or-later
// The address-text rule: the numbers-and-dots notation, refused when empty or all ones.
#include <gtest/gtest.h>

#include "protocol/IpText.h"

namespace {

TEST(IpText, AcceptsExactlyTheNumbersAndDotsNotation)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        // Four decimal parts, and the ends of the range.
        {"10.0.0.1", true},
        {"192.168.1.254", true},
        {"0.0.0.0", true},
        {"255.255.255.254", true},
        {"255.0.255.0", true}, // form only: not a contiguous mask, still accepted
        // All ones equals the error value, in every notation.
        {"255.255.255.255", false},
        {"0xff.0xff.0xff.0xff", false},
        {"0377.0377.0377.0377", false},
        {"4294967295", false},
        {"0xffffffff", false},
        {"255.16777215", false},
        // Shortened forms: the last part fills the remaining bytes.
        {"10.1", true},
        {"10.1.2", true},
        {"167772161", true},
        {"1.16777215", true},
        {"1.16777216", false},
        {"1.2.65535", true},
        {"1.2.65536", false},
        {"4294967294", true},
        {"4294967296", false},
        {"99999999999999999999999", false},
        // Octal and hexadecimal parts.
        {"010.0.0.1", true},
        {"0x0A.0.0.1", true},
        {"0X0a.0.0.1", true},
        {"0xA.0xB.0xC.0xD", true},
        {"08.0.0.1", false}, // 8 is no octal digit
        {"0x.1.2.3", false},
        {"0xg.1.2.3", false},
        // Parts too large for their byte, too many or empty parts.
        {"256.0.0.1", false},
        {"1.2.3.256", false},
        {"0x100.0.0.1", false},
        {"1.2.3.4.5", false},
        {"1..2.3", false},
        {"1.2.3.", false},
        {".1.2.3", false},
        {".", false},
        {"", false},
        {nullptr, false},
        // Characters outside the notation; white space after the last part ends it.
        {"1.2.3.4x", false},
        {"1.2.3.4.", false},
        {"a.b.c.d", false},
        {"+1.2.3.4", false},
        {"1.2.3.-4", false},
        {"1. 2.3.4", false},
        {" 1.2.3.4", false},
        {"1.2.3.4\xA0", false},
        {"10.0.0.1 ", true},
        {"10.0.0.1\t", true},
        {"10.0.0.1\n", true},
        {"10.0.0.1 trailing words", true},
        {" ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidIpText(c.text), c.valid) << '"' << (c.text ? c.text : "(null)") << '"';
}

} // namespace
