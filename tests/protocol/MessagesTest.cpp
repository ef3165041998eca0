// SPDX-License-Identifier: GPL-3.0-or-later
// The datagrams: built against their bytes, read back, and the texts of the replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Messages.h"

namespace {

// Hex of the bytes, two digits each, no separators.
std::string ToHex(std::span<const std::uint8_t> bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        // The high four bits come first, so 0xc4 gives "c4" and the digits stand in the order in
        // which the expected texts below are written.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// The hex text with its blanks removed, then "00" repeated up to `size` bytes.
std::string Padded(std::string_view hex, std::size_t size)
{
    std::string digits;
    std::ranges::copy_if(hex, std::back_inserter(digits), [](char c) { return c != ' '; });
    // The resize pads with '0' digits, but it would also cut a longer text. Expected hex must
    // therefore fit its size: "04000000 00000000 0000" is 20 digits and exactly fills 10 bytes.
    digits.resize(2 * size, '0');
    return digits;
}

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    // A view of the caller's characters, not a copy, so the text must outlive the span. The length
    // comes from the string_view, which keeps a NUL inside the text as an ordinary byte.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Messages, DiscoveryRequest)
{
    // The text takes bytes 0 to 14 and its NUL byte 15; the remaining bytes up to 1024 are zero.
    // The refusals below each start from this valid request and change one thing, so a failure
    // points at one rule.
    const auto request = BuildDiscoveryRequest();
    EXPECT_EQ(ToHex(request), Padded("44617a655f5a6f76617a615f303031 00", 1024));
    EXPECT_TRUE(IsDiscoveryRequest(request));

    // One byte short is refused even though the text and its NUL are intact, so the length is part
    // of the check.
    EXPECT_FALSE(IsDiscoveryRequest(std::span(request).first(1023)));
    auto unended = request; // the text must end at its NUL
    unended[15] = '1';
    EXPECT_FALSE(IsDiscoveryRequest(unended));
    auto other = request;
    other[14] = '2';
    EXPECT_FALSE(IsDiscoveryRequest(other));
}

TEST(Messages, DiscoveryReplyBuiltAndRead)
{
    const auto reply = BuildDiscoveryReply(0x01020304, "office", "Main floor", "SetupVersion-1");
    ASSERT_TRUE(reply);
    // The id is little-endian: 0x01020304 is sent as 04 03 02 01. The host name field follows at
    // byte 4 (20 bytes), the description at 24 (80 bytes) and the version text at 104 (20 bytes).
    // That makes 124 bytes, and Padded supplies the 100 zero bytes up to 224.
    EXPECT_EQ(ToHex(*reply),
              Padded("04030201"
                     "6f6666696365 0000000000000000000000000000"
                     "4d61696e20666c6f6f72" +
                         std::string(140, '0') + "5365747570566572 73696f6e2d31 000000000000",
                     224));

    const DiscoveryReply read = ReadDiscoveryReply(*reply, reply->size());
    EXPECT_EQ(read.serverId, 0x01020304);
    EXPECT_FALSE(read.newServer);
    EXPECT_EQ(read.hostName, "office");
    EXPECT_EQ(read.description, "Main floor");
    EXPECT_EQ(read.version, 1);

    // Texts may fill their field; longer ones give no reply.
    EXPECT_TRUE(BuildDiscoveryReply(1, std::string(20, 'h'), std::string(80, 'd'), ""));
    // One character more than the 20-byte field is refused rather than cut, and the two lines
    // below hold the description to 80 and the version text to 20 in the same way.
    EXPECT_FALSE(BuildDiscoveryReply(1, std::string(21, 'h'), "", ""));
    EXPECT_FALSE(BuildDiscoveryReply(1, "", std::string(81, 'd'), ""));
    EXPECT_FALSE(BuildDiscoveryReply(1, "", "", std::string(21, 'v')));
    // The explicit length 3 keeps the byte after the NUL in the view. A text with a NUL inside is
    // refused, since reading the field back would end at "a".
    EXPECT_FALSE(BuildDiscoveryReply(1, std::string_view("a\0b", 3), "", ""));

    // Twenty characters leave no room for a NUL in the host name field, so the reader has to stop
    // at the field's width. The negative id checks that the word is read back as signed.
    const auto full = BuildDiscoveryReply(-7, std::string(20, 'h'), "", "");
    const DiscoveryReply unended = ReadDiscoveryReply(*full, full->size());
    EXPECT_EQ(unended.serverId, -7);
    EXPECT_EQ(unended.hostName, std::string(20, 'h')); // read no further than its field
}

TEST(Messages, NewServerByItsFirstHostNameByte)
{
    // An empty host name makes the first byte of its field zero, and that byte alone sets
    // newServer. The other fields are read as usual.
    const auto reply = BuildDiscoveryReply(9, "", "still described", "SetupVersion-1");
    const DiscoveryReply read = ReadDiscoveryReply(*reply, reply->size());
    EXPECT_TRUE(read.newServer);
    EXPECT_EQ(read.description, "still described");
}

TEST(Messages, ShortReplyReadsZeroPastItsLength)
{
    // The receive buffer still holds a longer, earlier reply; only 6 new bytes arrived.
    std::array<std::uint8_t, kDiscoveryReplySize + 1> buffer{};
    const auto earlier = BuildDiscoveryReply(1, "alpha", "first", "SetupVersion-1");
    std::ranges::copy(*earlier, buffer.begin());
    const auto later = BuildDiscoveryReply(2, "bx", "", "");
    // Six bytes are the 4-byte id and "bx", so the buffer now holds "bxpha" where "alpha" stood,
    // with "first" and the old version text still behind it. Reading by the buffer's size instead
    // of the received length would mix the two replies.
    std::ranges::copy(std::span(*later).first(6), buffer.begin());

    const DiscoveryReply read = ReadDiscoveryReply(buffer, 6);
    EXPECT_EQ(read.serverId, 2);
    EXPECT_EQ(read.hostName, "bx");
    EXPECT_EQ(read.description, "");
    EXPECT_EQ(read.version, 0);

    // A received length beyond the buffer reads only the buffer; nothing at all is a zero reply.
    EXPECT_EQ(ReadDiscoveryReply(std::span(buffer).first(3), 224).serverId, 2);
    const DiscoveryReply empty = ReadDiscoveryReply(buffer, 0);
    EXPECT_EQ(empty.serverId, 0);
    // With no bytes received the first host name byte counts as zero, which is the mark of a new
    // server. A caller has to rule out an empty receive before it relies on this flag.
    EXPECT_TRUE(empty.newServer);
}

TEST(Messages, VersionFromTheVersionText)
{
    struct Case {
        std::string_view text;
        int version;
    };
    // The literal up to and including the hyphen has 13 characters, so the cut to 19 leaves six
    // for the number. A text without a readable number gives 0, the same as a real version 0.
    const Case cases[] = {
        {"SetupVersion-1", 1},
        {"SetupVersion-12", 12},
        {"SetupVersion-0", 0},
        {"", 0},
        {"SetupVersion-", 0},
        {"SetupVersion", 0},
        {"Version-1", 0},
        {"setupversion-1", 0},
        {" SetupVersion-1", 0}, // the literal must stand at the start
        {"SetupVersion 1", 0},
        {"SetupVersion-+3", 3},
        {"SetupVersion--2", -2},
        {"SetupVersion- 7", 7},
        {"SetupVersion-\t\n7", 7},
        {"SetupVersion-+ 7", 0}, // no blank between sign and digits
        {"SetupVersion-1beta", 1},
        {"SetupVersion-0x10", 0},
        {"SetupVersion-123456", 123456},  // 19 characters: read whole
        {"SetupVersion-1234567", 123456}, // 20: cut to 19
        {"SetupVersion-     12", 1},      // the cut falls between the digits
        {"SetupVersion-      1", 0},      // the cut leaves blanks only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionFromText(c.text), c.version) << '"' << c.text << '"';
        // The same through a reply whose 20-byte field holds the text.
        const auto reply = BuildDiscoveryReply(1, "h", "", c.text);
        // The longest rows have exactly 20 characters, the most the field takes, so a reply must
        // exist for every row.
        ASSERT_TRUE(reply) << c.text;
        // The 20-character rows fill the field without a NUL, and the version must still come out
        // as it does from the direct call, cut included.
        EXPECT_EQ(ReadDiscoveryReply(*reply, reply->size()).version, c.version) << c.text;
    }
}

TEST(Messages, DecimalScanClampsOutOfRange)
{
    struct Case {
        std::string_view text;
        // No value means that no digit was found, which keeps "-" apart from "-0". VersionFromText
        // does not pass this difference on: it answers 0 in both situations.
        std::optional<std::int32_t> value;
    };
    // A number beyond 32 bits stops at the nearest limit instead of wrapping, so 2147483648 gives
    // 2147483647. Leading zeros do not mean octal, and scanning ends at the first character that
    // is no digit.
    const Case cases[] = {
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-0", 0},
        {"007", 7},
        {" \t\v\f\r\n+5x", 5},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"x1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(Messages, SelectRequest)
{
    struct Case {
        std::int32_t serverId, serverTag;
        std::string_view hex;
    };
    // The first word is the server id less one, the second the tag, both little-endian, followed
    // by two zero bytes. Id 5 is sent as 4; INT32_MIN less one wraps to 0x7fffffff, sent as ff ff
    // ff 7f.
    const Case cases[] = {
        {5, 0, "04000000 00000000 0000"},
        {0x01020304, 2, "03030201 02000000 0000"},
        {0, -1, "ffffffff ffffffff 0000"},
        {INT32_MIN, 0, "ffffff7f 00000000 0000"}, // the word wraps
    };
    for (const Case& c : cases) {
        const auto bytes = BuildSelectRequest(c.serverId, c.serverTag);
        EXPECT_EQ(ToHex(bytes), Padded(c.hex, 10)) << c.serverId;
        const auto read = ReadSelectRequest(bytes);
        ASSERT_TRUE(read);
        // The reader hands back the word as sent, not the server id: for id 5 selectId is 4. Code
        // that compares it must put its own id through SelectWord first.
        EXPECT_EQ(read->selectId, SelectWord(c.serverId));
        EXPECT_EQ(read->serverTag, c.serverTag);
    }
    // The length must be exactly 10: one byte fewer and one byte more are both refused.
    EXPECT_FALSE(ReadSelectRequest(std::vector<std::uint8_t>(9)));
    EXPECT_FALSE(ReadSelectRequest(std::vector<std::uint8_t>(11)));
}

TEST(Messages, CommandWordsTellTheMessagesApart)
{
    // For one id the three words are neighbours: id less one, the id itself, and id plus one. A
    // word therefore tells the kind of message only to a receiver that knows its own id.
    EXPECT_EQ(SelectWord(7), 6);
    EXPECT_EQ(SettingsWord(7), 7);
    EXPECT_EQ(PackageWord(7), 8);
    // The sum wraps at the upper limit, just as SelectWord wraps at the lower one.
    EXPECT_EQ(PackageWord(INT32_MAX), INT32_MIN);
}

TEST(Messages, LoginBlockByteForByte)
{
    // Value-initialised, because BuildLoginBytes sends the whole fields: bytes left unset would
    // end up in the datagram and the comparison below would not be repeatable.
    LoginBlock login{};
    ASSERT_TRUE(StoreText(login.userName, "administrator"));
    ASSERT_TRUE(StoreText(login.userName, "admin")); // "strator" stays after the NUL
    ASSERT_TRUE(StoreText(login.password, "pw"));
    login.newServer = 1;
    const auto bytes = BuildLoginBytes(login);
    // The user name field is 50 bytes: 13 written ones and 37 zeros. The password field is 22
    // bytes: "pw", its NUL and 19 zeros. The flag is a little-endian word at byte 72, which makes
    // 76 in all.
    EXPECT_EQ(ToHex(bytes), Padded("61646d696e00 7374726174 6f72" + std::string(74, '0') +
                                       "707700" + std::string(38, '0') + "01000000",
                                   76));
    const auto read = ReadLoginBlock(bytes);
    ASSERT_TRUE(read);
    // Building again from the block that was read gives the same bytes, so the leftover after the
    // user name's NUL survives reading too.
    EXPECT_EQ(BuildLoginBytes(*read), bytes);
    EXPECT_EQ(read->newServer, 1);
    EXPECT_FALSE(ReadLoginBlock(std::span(bytes).first(75)));

    // User name and password hold at most 49 and 21 characters.
    EXPECT_TRUE(StoreText(login.userName, std::string(49, 'u')));
    // Unlike the discovery reply's fields, these keep one byte for the NUL: 50 characters do not
    // fit the 50-byte user name, nor 22 the 22-byte password.
    EXPECT_FALSE(StoreText(login.userName, std::string(50, 'u')));
    EXPECT_TRUE(StoreText(login.password, std::string(21, 'p')));
    EXPECT_FALSE(StoreText(login.password, std::string(22, 'p')));
}

TEST(Messages, LoginResultOfTheSettingsReply)
{
    struct Case {
        std::size_t length;
        std::array<std::uint8_t, 4> at452;
        std::optional<std::int32_t> result;
    };
    const Case cases[] = {
        {592, {1, 0, 0, 0}, 1},
        {592, {0, 0, 0, 0}, 0}, // refused, whatever the rest holds
        {592, {0, 0, 0, 0x80}, INT32_MIN},
        {591, {1, 0, 0, 0}, std::nullopt}, // short: no record
        {0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The filler is not zero, so a result read from the wrong offset would show up as a wrong
        // number instead of passing for a refusal.
        std::vector<std::uint8_t> reply(c.length, 0x5A);
        // The result occupies bytes 452 to 455, so a shorter reply has no room for the copy. The
        // 591-byte row does receive its 1, which leaves the length as the sole reason for its
        // missing result.
        if (c.length > 455)
            std::ranges::copy(c.at452, reply.begin() + 452);
        EXPECT_EQ(ReadLoginResult(reply), c.result) << c.length;
    }
}

TEST(Messages, CommandHeader)
{
    // Three little-endian words fill the first 12 bytes and zeros the other 88. The size 2500 is
    // 0x9c4, sent as c4 09 00 00.
    const auto package = BuildCommandHeader({PackageWord(7), 2, 2500});
    EXPECT_EQ(ToHex(package), Padded("08000000 02000000 c4090000", 100));
    const auto settings = BuildCommandHeader({SettingsWord(7), 2, 0});
    EXPECT_EQ(ToHex(settings), Padded("07000000 02000000 00000000", 100));

    const auto read = ReadCommandHeader(package);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->word, 8);
    EXPECT_EQ(read->serverTag, 2);
    EXPECT_EQ(read->size, 2500);
    EXPECT_FALSE(ReadCommandHeader(std::span(package).first(99)));
}

TEST(Messages, ChunkChecksum)
{
    std::array<std::uint8_t, kChunkPayloadSize> payload;
    payload.fill(0xFF);
    // The checksum is the low byte of the sum: 1024 x 255 = 0x3fc00 gives 0. Any payload of equal
    // bytes gives 0, because 1024 is a multiple of 256, so the mixed payloads below are the ones
    // that tell a sum from a constant.
    EXPECT_EQ(ChunkChecksum(payload), 0x00);
    payload.fill(0x01);
    EXPECT_EQ(ChunkChecksum(payload), 0x00);
    payload.fill(0);
    payload[0] = 0x05;
    EXPECT_EQ(ChunkChecksum(payload), 0x05);
    payload[1023] = 0xFC; // 5 + 252 wraps to 1
    EXPECT_EQ(ChunkChecksum(payload), 0x01);
}

TEST(Messages, PackageChunkWithAndWithoutSequence)
{
    std::array<std::uint8_t, kChunkPayloadSize> payload;
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(i);
    const std::uint8_t checksum = ChunkChecksum(payload); // 4 x (0 + ... + 255) = 0x1fe00

    const auto acked = BuildPackageChunk(payload, 3);
    ASSERT_EQ(acked.size(), kAckedChunkSize);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), acked.begin()));
    // After the 1024 payload bytes come one checksum byte and the little-endian sequence, 1029
    // bytes in all.
    EXPECT_EQ(ToHex(std::span(acked).subspan(1024)), "00"
                                                     "03000000");
    EXPECT_EQ(checksum, 0x00);

    const auto unacked = BuildPackageChunk(payload, std::nullopt);
    ASSERT_EQ(unacked.size(), kUnackedChunkSize);
    // Without a sequence the chunk is the same up to the checksum and ends there, at 1025 bytes.
    EXPECT_TRUE(std::equal(unacked.begin(), unacked.end(), acked.begin()));

    const auto readAcked = ReadPackageChunk(acked);
    ASSERT_TRUE(readAcked);
    EXPECT_EQ(readAcked->payload, payload);
    EXPECT_EQ(readAcked->checksum, checksum);
    EXPECT_EQ(readAcked->sequence, 3);
    const auto readUnacked = ReadPackageChunk(unacked);
    ASSERT_TRUE(readUnacked);
    EXPECT_FALSE(readUnacked->sequence);
    // The length decides which form was received, so 1028 and 1024 bytes match neither and are
    // refused, not read as a shorter form.
    EXPECT_FALSE(ReadPackageChunk(std::span(acked).first(1028)));
    EXPECT_FALSE(ReadPackageChunk(std::span(acked).first(1024)));

    payload[0] = 0x05; // a checksum that is not zero
    // The payload above sums to a zero byte, which could not be told from a checksum never
    // written. With 5 in place of 0 the sum is 0x1fe05 and the byte must be 5.
    EXPECT_EQ(BuildPackageChunk(payload, 1)[1024], 0x05);
}

TEST(Messages, AcknowledgementOfAChunk)
{
    struct Case {
        std::string_view reply;
        std::int32_t sequence;
        bool accepted; // false: send the chunk again
    };
    // The text must begin with the literal, and the number after it must equal the sequence just
    // sent. Characters after the number are ignored, as in "3 and more", but the failure text
    // makes the reply a refusal even behind a matching number.
    const Case cases[] = {
        {"RSOK:3", 3, true},
        {"RSOK:2", 3, false},
        {"RSOK:4", 3, false},
        {"RSFail", 3, false},
        {"RSOK:3RSFail", 3, false},
        {"RSFailRSOK:3", 3, false},
        {"", 3, false}, // a time-out leaves the cleared buffer
        {"RSOK", 3, false},
        {"RSOK:", 3, false},
        {"RSOK:x3", 3, false},
        {"RSOK3", 3, false},
        {"xRSOK:3", 3, false},
        {"rsok:3", 3, false},
        {"RSOK: 3", 3, true},
        {"RSOK:+3", 3, true},
        {"RSOK:003", 3, true},
        {"RSOK:3 and more", 3, true},
        {"RSOK:-1", -1, true},
        {"RSOK:99999999999", INT32_MAX, true}, // clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcknowledgesChunk(c.reply, c.sequence), c.accepted) << '"' << c.reply << '"';

    EXPECT_EQ(BuildAckOk(3), "RSOK:3");
    EXPECT_EQ(BuildAckOk(-12), "RSOK:-12");
    for (const std::int32_t sequence : {1, 2, 1000, INT32_MAX, INT32_MIN})
        EXPECT_TRUE(AcknowledgesChunk(BuildAckOk(sequence), sequence)) << sequence;
    EXPECT_FALSE(AcknowledgesChunk(kAckFailText, 1));
}

TEST(Messages, ReplyTextEndsAtTheFirstNul)
{
    // The explicit length 13 takes in the NUL and the six characters behind it; a plain literal
    // would already end at the NUL and test nothing.
    EXPECT_EQ(ReplyText(AsBytes(std::string_view("RSOK:1\0RSFail", 13))), "RSOK:1");
    EXPECT_EQ(ReplyText(AsBytes("RSFail")), "RSFail"); // no NUL: all of it
    EXPECT_EQ(ReplyText({}), "");
}

TEST(Messages, ResultText)
{
    EXPECT_EQ(BuildResultText(0), "Daze_Zovaza_002:0");
    EXPECT_EQ(BuildResultText(-1), "Daze_Zovaza_002:-1");
    EXPECT_EQ(BuildResultText(255), "Daze_Zovaza_002:255");

    struct Case {
        std::string_view text;
        bool marker;                      // the wait ends
        std::optional<std::int32_t> code; // the code read from it
    };
    // The marker counts wherever it stands in the text, but the code is read only if the text
    // starts with the marker, a colon and a number. So the wait can end without a code, and a
    // caller must handle that apart from code 0.
    const Case cases[] = {
        {"Daze_Zovaza_002:0", true, 0},
        {"Daze_Zovaza_002:25", true, 25},
        {"Daze_Zovaza_002:-1", true, -1},
        {"Daze_Zovaza_002: 7", true, 7},
        {"Daze_Zovaza_002:7 done", true, 7},
        {"Daze_Zovaza_002:99999999999", true, INT32_MAX},
        {"Daze_Zovaza_002", true, std::nullopt},
        {"Daze_Zovaza_002:", true, std::nullopt},
        {"Daze_Zovaza_002:ok", true, std::nullopt},
        {"Daze_Zovaza_002 :1", true, std::nullopt},
        {"result Daze_Zovaza_002:1", true, std::nullopt},
        {"Daze_Zovaza_001:1", false, std::nullopt},
        {"daze_zovaza_002:1", false, std::nullopt},
        {"RSOK:1", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasResultMarker(c.text), c.marker) << '"' << c.text << '"';
        EXPECT_EQ(ReadResultCode(c.text), c.code) << '"' << c.text << '"';
    }
}

} // namespace
