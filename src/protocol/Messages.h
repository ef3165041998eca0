// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builders and readers of every datagram exchanged with an appliance. Integers are 32-bit
// little-endian whatever the host; texts are 8-bit bytes ended by a NUL within their field.
// The wizard reads the replies and builds the requests; the emulated appliance does the
// opposite, so both directions are here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/LoginBlock.h"
#include "protocol/ServerSettings.h"

inline constexpr std::size_t kDiscoveryRequestSize = 1024;
inline constexpr std::size_t kDiscoveryReplySize = 224;
inline constexpr std::size_t kSelectRequestSize = 10;
inline constexpr std::size_t kLoginBlockSize = sizeof(LoginBlock);
inline constexpr std::size_t kSettingsReplySize = kServerSettingsSize;
inline constexpr std::size_t kCommandHeaderSize = 100;
inline constexpr std::size_t kChunkPayloadSize = 1024;
inline constexpr std::size_t kAckedChunkSize = 1029;   // payload, checksum, sequence
inline constexpr std::size_t kUnackedChunkSize = 1025; // payload, checksum
inline constexpr std::size_t kAckReplyMaxSize = 20;
inline constexpr std::size_t kResultReplySize = 100;

inline constexpr std::string_view kDiscoveryText = "Daze_Zovaza_001";
inline constexpr std::string_view kVersionPrefix = "SetupVersion-";
inline constexpr std::string_view kAckOkPrefix = "RSOK:";
inline constexpr std::string_view kAckFailText = "RSFail";
inline constexpr std::string_view kResultMarker = "Daze_Zovaza_002";
inline constexpr int kProtocolVersion = 1; // the version the wizard speaks

// The first word of a command datagram tells the appliance which message it is. The
// arithmetic wraps (an identifier is any 32-bit value the appliance chose).
constexpr std::int32_t SelectWord(std::int32_t serverId)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(serverId) - 1u);
}
constexpr std::int32_t SettingsWord(std::int32_t serverId)
{
    return serverId;
}
constexpr std::int32_t PackageWord(std::int32_t serverId)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(serverId) + 1u);
}

// The text of a reply buffer: its bytes up to the first NUL, or all of them.
std::string_view ReplyText(std::span<const std::uint8_t> buffer);

// Reads an optionally signed decimal integer the way "%d" does: white space first, then a
// sign, then at least one digit; what follows the digits is ignored. A number beyond the
// range of int32 is clamped to INT32_MIN / INT32_MAX. Empty when no digit follows.
std::optional<std::int32_t> ScanDecimal(std::string_view text);

// ---- Discovery ----

// The 1024-byte request: "Daze_Zovaza_001", its NUL, then zeros.
std::array<std::uint8_t, kDiscoveryRequestSize> BuildDiscoveryRequest();
// True for exactly 1024 bytes that begin with "Daze_Zovaza_001" and its NUL.
bool IsDiscoveryRequest(std::span<const std::uint8_t> datagram);

// What the wizard takes from one discovery reply.
struct DiscoveryReply {
    std::int32_t serverId = 0;
    bool newServer = false;  // byte 4 (the first of hostName) is zero
    std::string hostName;    // up to its NUL within its 20 bytes
    std::string description; // up to its NUL within its 80 bytes
    int version = 0;         // from versionText, see VersionFromText
    std::string versionText; // as sent, up to its NUL and at most kVersionTextMaxChars
};

// The wizard reads at most this much of a versionText field.
inline constexpr std::size_t kVersionTextMaxChars = 19;
// A datagram shorter than this does not even carry a serverId: it names no appliance.
inline constexpr std::size_t kDiscoveryReplyMinSize = 4;

// Reads a reply from a receive buffer of which `received` bytes arrived; bytes past that
// (or past the buffer) read as zero, so nothing of an earlier reply shows through.
DiscoveryReply ReadDiscoveryReply(std::span<const std::uint8_t> buffer, std::size_t received);

// The protocol version in a versionText field: the text is cut at 19 characters (and at its
// NUL), must begin with "SetupVersion-" and continue with a "%d" number; 0 otherwise.
int VersionFromText(std::string_view versionField);

// The appliance's 224-byte reply. A text may fill its whole field (it is then read without a
// NUL); a longer one, or one holding a NUL, gives no reply. The unread 100 bytes are zero.
std::optional<std::array<std::uint8_t, kDiscoveryReplySize>>
BuildDiscoveryReply(std::int32_t serverId, std::string_view hostName, std::string_view description,
                    std::string_view versionText);

// ---- Selection and login ----

struct SelectRequest {
    std::int32_t selectId = 0;  // the chosen appliance's serverId - 1
    std::int32_t serverTag = 0; // further discovery replies with the same serverId
};

// The 10-byte request naming the chosen appliance: SelectWord(serverId), the tag, two zeros.
std::array<std::uint8_t, kSelectRequestSize> BuildSelectRequest(std::int32_t serverId,
                                                                std::int32_t serverTag);
// Exactly 10 bytes, else empty. The two trailing bytes are not examined.
std::optional<SelectRequest> ReadSelectRequest(std::span<const std::uint8_t> datagram);

// The 76 bytes of the login block, byte for byte (bytes after each text's NUL included).
std::array<std::uint8_t, kLoginBlockSize> BuildLoginBytes(const LoginBlock& login);
// Exactly 76 bytes, else empty.
std::optional<LoginBlock> ReadLoginBlock(std::span<const std::uint8_t> datagram);

// The login result carried at offset 452 of the settings reply: 0 refuses, any other value
// accepts. Empty when the reply is not exactly 592 bytes (it is then no record at all).
std::optional<std::int32_t> ReadLoginResult(std::span<const std::uint8_t> reply);

// ---- Command header and package chunks ----

// The 100-byte header before a package (word PackageWord(id), the file size) and before
// the settings record (word SettingsWord(id), size 0). The 88 reserved bytes are zero.
struct CommandHeader {
    std::int32_t word = 0;
    std::int32_t serverTag = 0;
    std::int32_t size = 0;
};

std::array<std::uint8_t, kCommandHeaderSize> BuildCommandHeader(const CommandHeader& header);
// Exactly 100 bytes, else empty. The reserved bytes are not examined.
std::optional<CommandHeader> ReadCommandHeader(std::span<const std::uint8_t> datagram);

// Low 8 bits of the sum of all 1024 payload bytes (filler included).
std::uint8_t ChunkChecksum(std::span<const std::uint8_t, kChunkPayloadSize> payload);

// One chunk: the payload, its checksum, and in acknowledged mode the sequence number
// (1029 bytes); without a sequence 1025 bytes.
std::vector<std::uint8_t>
BuildPackageChunk(std::span<const std::uint8_t, kChunkPayloadSize> payload,
                  std::optional<std::int32_t> sequence);

// Completes, in place, a chunk whose payload fills the first 1024 bytes of `chunk`: its checksum
// and, when given, its sequence. The datagram: 1029 bytes, or 1025 without a sequence.
std::span<const std::uint8_t> FinishPackageChunk(std::span<std::uint8_t, kAckedChunkSize> chunk,
                                                 std::optional<std::int32_t> sequence);

struct PackageChunk {
    std::array<std::uint8_t, kChunkPayloadSize> payload{};
    std::uint8_t checksum = 0;            // as received
    std::optional<std::int32_t> sequence; // present in a 1029-byte chunk
};
// A chunk of 1029 or 1025 bytes; any other length is empty.
std::optional<PackageChunk> ReadPackageChunk(std::span<const std::uint8_t> datagram);

// An acknowledged chunk read in place: its payload is not copied.
struct AckedChunkView {
    std::span<const std::uint8_t, kChunkPayloadSize> payload;
    std::uint8_t checksum;
    std::int32_t sequence;
};
// A chunk of 1029 bytes; any other length is empty.
std::optional<AckedChunkView> ViewAckedChunk(std::span<const std::uint8_t> datagram);

// ---- Acknowledgements ----

// "RSOK:<sequence>", sent for a chunk received intact.
std::string BuildAckOk(std::int32_t sequence);
// The same text in place, without an allocation: what is answered, or expected, once a chunk.
struct AckOkText {
    std::array<char, kAckReplyMaxSize> bytes; // the text, then a NUL
    std::size_t size;                         // of the text, without its NUL
    std::string_view Text() const { return {bytes.data(), size}; }
};
AckOkText AckOkFor(std::int32_t sequence);
// True when the reply acknowledges this chunk; false means send it again. The reply must
// not contain "RSFail", must contain "RSOK", and must begin with "RSOK:" and a "%d" number
// equal to the sequence. An empty reply (a time-out) is false.
bool AcknowledgesChunk(std::string_view reply, std::int32_t sequence);

// ---- Result of the settings message ----

// "Daze_Zovaza_002:<code>".
std::string BuildResultText(std::int32_t code);
// True when the text contains "Daze_Zovaza_002" anywhere: the wait for the result ends.
bool HasResultMarker(std::string_view text);
// The code of a text beginning with "Daze_Zovaza_002:" and a "%d" number. A text that holds
// the marker in any other form ("Daze_Zovaza_002" alone, a blank before the colon, no digits,
// the marker later in the text) carries no code: empty.
std::optional<std::int32_t> ReadResultCode(std::string_view text);
