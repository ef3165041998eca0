// SPDX-License-Identifier: GPL-3.0-or-later
// The settings record: its wire layout, byte-exact round trips and the text and flag stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "protocol/ServerSettings.h"

namespace {

using Bytes = std::array<std::uint8_t, kServerSettingsSize>;

// Every byte non-zero, and no two bytes of any 255-byte window equal.
Bytes PatternBytes()
{
    Bytes bytes;
    // The period is 255, not 256, so the values run from 1 to 255 and start again at 1 for index
    // 255. A zero found later was therefore written by the code under test, and a shifted field
    // shows up as a wrong value.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 255 + 1);
    return bytes;
}

ServerSettings PatternRecord()
{
    ServerSettings record;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(record.Receive(PatternBytes()));
    return record;
}

TEST(ServerSettings, LayoutIsTheWireLayout)
{
    // Pairs what the compiler laid out with what the wire needs, so that a padded, moved or
    // resized member is reported by name.
    struct Field {
        const char* name;
        std::size_t offset, width;         // as compiled
        std::size_t wireOffset, wireWidth; // as the appliance expects
    };
    // clang-format off
#define FIELD(f, off, w) Field{#f, offsetof(ServerSettings, f), sizeof(ServerSettings::f), off, w}
    // clang-format on
    const Field fields[] = {
        FIELD(hostName, 0, 20),         FIELD(localIp, 20, 20),       FIELD(subnetMask, 40, 20),
        FIELD(primaryDns, 60, 20),      FIELD(secondaryDns, 80, 20),  FIELD(gateway, 100, 20),
        FIELD(domainName, 120, 40),     FIELD(description, 160, 80),  FIELD(workgroup, 240, 20),
        FIELD(dialUpFlag, 260, 5),      FIELD(ispUser, 265, 20),      FIELD(ispPassword, 285, 20),
        FIELD(ispPhone, 305, 15),       FIELD(dhcpFlag, 320, 5),      FIELD(dhcpStart, 325, 20),
        FIELD(dhcpEnd, 345, 20),        FIELD(dhcpLease, 365, 10),    FIELD(fixedIpFlag, 375, 5),
        FIELD(internetIp, 380, 20),     FIELD(internetMask, 400, 20), FIELD(ispGateway, 420, 20),
        FIELD(mirrorFlag, 440, 5),      FIELD(cleanDiskFlag, 445, 5), FIELD(reserved, 450, 2),
        FIELD(language, 452, 4),        FIELD(operation, 456, 4),     FIELD(adminPath, 460, 10),
        FIELD(adminPassword, 470, 122),
    };
#undef FIELD
    std::size_t next = 0; // the fields tile the record without gaps
    for (const Field& f : fields) {
        EXPECT_EQ(f.offset, f.wireOffset) << f.name;
        EXPECT_EQ(f.width, f.wireWidth) << f.name;
        // Relies on the table being in wire order: dialUpFlag starts at 260 and is 5 wide, so
        // ispUser must start at 265. A member left out of the table breaks the chain at the next
        // row.
        EXPECT_EQ(f.offset, next) << f.name;
        next = f.offset + f.width;
    }
    // The last field ends at 470 + 122 = 592. The size check below also rules out padding after
    // it, which the offsets alone would not show.
    EXPECT_EQ(next, kServerSettingsSize);
    EXPECT_EQ(sizeof(ServerSettings), kServerSettingsSize);
}

TEST(ServerSettings, ReceivedBytesGoBackUnchanged)
{
    const Bytes sent = PatternBytes();
    ServerSettings record{};
    ASSERT_TRUE(record.Receive(sent));
    EXPECT_EQ(record.Bytes(), sent);
    // The named fields see the bytes at their offsets; integers read little-endian.
    EXPECT_EQ(record.hostName[0], '\x01');
    EXPECT_EQ(record.reserved[0], static_cast<char>(sent[450]));
    // Offset 452 holds 452 % 255 + 1 = 198, or C6, and the next three bytes count up from there.
    // The lowest address is the lowest byte of the integer.
    EXPECT_EQ(record.language, static_cast<std::int32_t>(0xC9C8C7C6u)); // C6 C7 C8 C9
    EXPECT_EQ(record.adminPassword[121], static_cast<char>(sent[591]));

    // A copy (the finish page's) carries the same bytes.
    const ServerSettings copy = record;
    EXPECT_EQ(copy.Bytes(), sent);
}

TEST(ServerSettings, WrongLengthIsNotARecord)
{
    // An empty input and one byte too few or too many, the nearest misses on both sides. Each must
    // be refused as a whole, leaving the earlier contents untouched.
    for (const std::size_t length :
         {std::size_t{0}, kServerSettingsSize - 1, kServerSettingsSize + 1}) {
        ServerSettings record = PatternRecord();
        const std::vector<std::uint8_t> other(length, 0xEE);
        EXPECT_FALSE(record.Receive(other)) << length;
        EXPECT_EQ(record.Bytes(), PatternBytes()) << length;
    }
}

TEST(ServerSettings, ClearZeroesEveryByte)
{
    ServerSettings record = PatternRecord();
    record.Clear();
    EXPECT_EQ(record.Bytes(), Bytes{});
}

TEST(ServerSettings, IntegersAreLittleEndian)
{
    ServerSettings record{};
    // 932 is 0x03A4, hence A4 03 00 00 on the wire; -2 is FFFFFFFE in two's complement, hence FE
    // FF FF FF.
    record.language = 932;
    record.operation = -2;
    const Bytes bytes = record.Bytes();
    EXPECT_EQ((std::array{bytes[452], bytes[453], bytes[454], bytes[455]}),
              (std::array<std::uint8_t, 4>{0xA4, 0x03, 0, 0}));
    EXPECT_EQ((std::array{bytes[456], bytes[457], bytes[458], bytes[459]}),
              (std::array<std::uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(record.operation, -2);
}

TEST(ServerSettings, StoreTextKeepsTheBytesAfterItsNul)
{
    // The last case holds a NUL inside its four characters, so the length is given explicitly. The
    // literal is split because "\03" would be read as one octal escape. Such a text is refused, as
    // reading it back would stop at "12".
    struct Case {
        std::string_view text;
        bool stored;
    };
    // dhcpLease is 10 bytes wide: 9 characters and the NUL fit.
    const Case cases[] = {
        {"", true},
        {"86400", true},
        {"123456789", true},
        {"1234567890", false},
        {std::string_view("12\0"
                          "3",
                          4),
         false},
    };
    for (const Case& c : cases) {
        ServerSettings record = PatternRecord();
        EXPECT_EQ(StoreText(record.dhcpLease, c.text), c.stored) << c.text;
        Bytes expected = PatternBytes();
        if (c.stored) {
            // 365 is the offset of dhcpLease. For "86400" the text fills 365 to 369 and the NUL
            // goes to 370, while 371 to 374 must keep the pattern; the empty text changes byte 365
            // alone.
            std::ranges::copy(c.text, expected.begin() + 365);
            expected[365 + c.text.size()] = 0;
        }
        EXPECT_EQ(record.Bytes(), expected) << c.text; // a refused text writes nothing
        if (c.stored) {
            EXPECT_EQ(FieldText(record.dhcpLease), c.text);
        }
    }
}

TEST(ServerSettings, StoreTextFromItsOwnField)
{
    // A page may store a field's own text less its leading blanks.
    ServerSettings record = PatternRecord();
    ASSERT_TRUE(StoreText(record.hostName, "  kx20-office"));
    // The new text may be a view into the very field being written, two bytes further on, so the
    // store has to cope with overlapping source and target. The 11 remaining characters move down
    // and the NUL lands at index 11.
    ASSERT_TRUE(StoreText(record.hostName, FieldText(record.hostName).substr(2)));
    EXPECT_EQ(FieldText(record.hostName), "kx20-office");
}

TEST(ServerSettings, FieldTextStopsAtNulOrWidth)
{
    ServerSettings record = PatternRecord(); // no NUL anywhere
    // Without a NUL the full width of 20 is the text, and reading must not run on into subnetMask.
    EXPECT_EQ(FieldText(record.localIp).size(), 20u);
    record.localIp[3] = '\0';
    EXPECT_EQ(FieldText(record.localIp).size(), 3u);
    // Index 3 still holds a NUL, but the first one ends the text.
    record.localIp[0] = '\0';
    EXPECT_TRUE(FieldText(record.localIp).empty());
}

TEST(ServerSettings, FlagStoreWritesTwoBytes)
{
    ServerSettings record = PatternRecord();
    // Stored as false first, so that the later true has to change the flag. The comparison at the
    // end covers both stores: neither may touch bytes 322 to 324 of the five-byte field.
    StoreFlag(record.dhcpFlag, false);
    EXPECT_FALSE(IsFlagSet(record.dhcpFlag));
    StoreFlag(record.dhcpFlag, true);
    EXPECT_TRUE(IsFlagSet(record.dhcpFlag));

    Bytes expected = PatternBytes();
    expected[320] = '1';
    expected[321] = 0;
    EXPECT_EQ(record.Bytes(), expected);

    // Only the first byte decides.
    for (const auto& [text, set] :
         {std::pair{"10", true}, {"0", false}, {"", false}, {" 1", false}}) {
        // " 1" counts as not set because its first byte is a blank, which is not skipped; "10" is
        // set whatever follows the 1.
        ASSERT_TRUE(StoreText(record.mirrorFlag, text));
        EXPECT_EQ(IsFlagSet(record.mirrorFlag), set) << text;
    }
}

} // namespace
