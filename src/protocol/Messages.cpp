// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/Messages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Wire images of the fixed-layout messages: byte arrays and LeInt32 only, so alignment 1,
// no padding, and bit_cast turns them into their bytes and back.
struct DiscoveryReplyImage {
    LeInt32 serverId;
    char hostName[20];
    char description[80];
    char versionText[20];
    // Counted in the size but not used by ReadDiscoveryReply: 4 + 20 + 80 + 20 + 100 = 224 bytes.
    std::uint8_t unread[100];
};
static_assert(sizeof(DiscoveryReplyImage) == kDiscoveryReplySize);
static_assert(offsetof(DiscoveryReplyImage, versionText) == 104);

struct SelectRequestImage {
    LeInt32 selectId;
    LeInt32 serverTag;
    std::uint8_t zero[2];
};
static_assert(sizeof(SelectRequestImage) == kSelectRequestSize);

struct CommandHeaderImage {
    LeInt32 word;
    LeInt32 serverTag;
    LeInt32 size;
    // Pads the three integers to the fixed size: 12 + 88 = 100 bytes.
    std::uint8_t reserved[88];
};
static_assert(sizeof(CommandHeaderImage) == kCommandHeaderSize);

struct ChunkImage {
    std::uint8_t payload[kChunkPayloadSize];
    std::uint8_t checksum;
    LeInt32 sequence;
};
static_assert(sizeof(ChunkImage) == kAckedChunkSize);
// A chunk without a sequence number is this same image cut off before its last four bytes, so both
// forms share the payload and checksum offsets.
static_assert(offsetof(ChunkImage, sequence) == kUnackedChunkSize);

template <class Image> std::array<std::uint8_t, sizeof(Image)> ImageBytes(const Image& image)
{
    // Alignment 1 rules out padding, whose indeterminate bytes would otherwise end up in the
    // datagram.
    static_assert(alignof(Image) == 1 && std::is_trivially_copyable_v<Image>);
    return std::bit_cast<std::array<std::uint8_t, sizeof(Image)>>(image);
}

// The image of the first bytes received; bytes that did not arrive read as zero.
template <class Image> Image ImageFrom(std::span<const std::uint8_t> bytes)
{
    std::array<std::uint8_t, sizeof(Image)> raw{};
    std::ranges::copy(bytes.first(std::min(bytes.size(), raw.size())), raw.begin());
    return std::bit_cast<Image>(raw);
}

// Fills a message field with a text that may use the whole width; the rest stays zero.
template <std::size_t N> bool PutText(char (&field)[N], std::string_view text)
{
    // A text of exactly N characters is accepted and leaves no terminating zero, so readers must
    // stop at the field's width. An embedded zero is refused because a reader would take it for
    // the end. On refusal the field is unchanged.
    if (text.size() > N || text.find('\0') != std::string_view::npos)
        return false;
    std::ranges::copy(text, std::begin(field));
    return true;
}

// White space and digits as the C locale classifies them.
bool IsSpace(char c)
{
    // The range from tab to carriage return also covers newline, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view ReplyText(std::span<const std::uint8_t> buffer)
{
    if (buffer.empty()) // memchr may not be given the null pointer of an empty span
        return {};
    const void* const nul = std::memchr(buffer.data(), 0, buffer.size());
    const auto length =
        nul == nullptr
            ? buffer.size()
            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - buffer.data());
    return {reinterpret_cast<const char*>(buffer.data()), length};
}

// Reads an optional sign and digits after leading white space and ignores whatever follows the
// digits: " -12ab" gives -12. Text with no digit after the sign, such as "+" or "", gives nullopt,
// which keeps it distinct from a real 0.
std::optional<std::int32_t> ScanDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i]))
        return std::nullopt;
    // Accumulate the magnitude, capped just past the int32 range so it cannot overflow.
    constexpr std::int64_t kCap = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    // Capping at every digit keeps the next multiplication far inside 64 bits, however many digits
    // follow.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kCap);
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The cap of 2147483648 is exact for the lowest negative value, but one too many for a
    // positive one, which is clamped to 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::array<std::uint8_t, kDiscoveryRequestSize> BuildDiscoveryRequest()
{
    std::array<std::uint8_t, kDiscoveryRequestSize> request{};
    std::ranges::copy(kDiscoveryText, request.begin());
    return request;
}

// The size test comes first, so that taking the leading bytes stays within the datagram. One byte
// past the text is included: it must be zero, otherwise ReplyText returns a longer string and the
// comparison fails. Bytes after that zero are not examined.
bool IsDiscoveryRequest(std::span<const std::uint8_t> datagram)
{
    return datagram.size() == kDiscoveryRequestSize &&
           ReplyText(datagram.first(kDiscoveryText.size() + 1)) == kDiscoveryText;
}

DiscoveryReply ReadDiscoveryReply(std::span<const std::uint8_t> buffer, std::size_t received)
{
    // Taking the smaller of the two lengths keeps stale buffer bytes beyond the received part out
    // of the image. Fields that a short reply did not reach read as empty or 0.
    const auto image =
        ImageFrom<DiscoveryReplyImage>(buffer.first(std::min(received, buffer.size())));
    DiscoveryReply reply;
    reply.serverId = image.serverId;
    // An empty host name is what marks a new server, so a reply that ends before the name counts
    // as one too.
    reply.newServer = image.hostName[0] == '\0';
    reply.hostName = FieldText(image.hostName);
    reply.description = FieldText(image.description);
    reply.version = VersionFromText(FieldText(image.versionText));
    const std::string_view version = FieldText(image.versionText);
    reply.versionText = version.substr(0, kVersionTextMaxChars);
    return reply;
}

// The field is cut to its maximum width first, then at the first zero, and only then matched
// against the prefix. A missing prefix or a missing number gives 0, the same as a written 0.
int VersionFromText(std::string_view versionField)
{
    std::string_view text = versionField.substr(0, kVersionTextMaxChars);
    text = text.substr(0, text.find('\0'));
    if (!text.starts_with(kVersionPrefix))
        return 0;
    return ScanDecimal(text.substr(kVersionPrefix.size())).value_or(0);
}

std::optional<std::array<std::uint8_t, kDiscoveryReplySize>>
BuildDiscoveryReply(std::int32_t serverId, std::string_view hostName, std::string_view description,
                    std::string_view versionText)
{
    DiscoveryReplyImage image{};
    image.serverId = serverId;
    // Any text that does not fit rejects the whole reply; nothing is shortened. A 20-character
    // host name still fits.
    if (!PutText(image.hostName, hostName) || !PutText(image.description, description) ||
        !PutText(image.versionText, versionText))
        return std::nullopt;
    return ImageBytes(image);
}

std::array<std::uint8_t, kSelectRequestSize> BuildSelectRequest(std::int32_t serverId,
                                                                std::int32_t serverTag)
{
    SelectRequestImage image{};
    // The word sent is derived from the server id by SelectWord, while ReadSelectRequest returns
    // it as it arrived, without converting it back.
    image.selectId = SelectWord(serverId);
    image.serverTag = serverTag;
    return ImageBytes(image);
}

std::optional<SelectRequest> ReadSelectRequest(std::span<const std::uint8_t> datagram)
{
    if (datagram.size() != kSelectRequestSize)
        return std::nullopt;
    const auto image = ImageFrom<SelectRequestImage>(datagram);
    return SelectRequest{image.selectId, image.serverTag};
}

std::array<std::uint8_t, kLoginBlockSize> BuildLoginBytes(const LoginBlock& login)
{
    // LoginBlock is its own wire image, so no separate image type is filled.
    return ImageBytes(login);
}

std::optional<LoginBlock> ReadLoginBlock(std::span<const std::uint8_t> datagram)
{
    if (datagram.size() != kLoginBlockSize)
        return std::nullopt;
    // The texts are copied as received: a userName using all 50 bytes has no terminating zero.
    return ImageFrom<LoginBlock>(datagram);
}

// The result travels in the record's language field. The reply is parsed into a temporary record,
// so a caller can learn the result before its own record is touched, and a reply that Receive
// rejects yields no result.
std::optional<std::int32_t> ReadLoginResult(std::span<const std::uint8_t> reply)
{
    ServerSettings record;
    if (!record.Receive(reply))
        return std::nullopt;
    return record.language;
}

std::array<std::uint8_t, kCommandHeaderSize> BuildCommandHeader(const CommandHeader& header)
{
    // Starting from a zeroed image sends the reserved bytes as zero.
    CommandHeaderImage image{};
    image.word = header.word;
    image.serverTag = header.serverTag;
    image.size = header.size;
    return ImageBytes(image);
}

std::optional<CommandHeader> ReadCommandHeader(std::span<const std::uint8_t> datagram)
{
    // Only the length identifies a header here; the word and size values are passed on unjudged.
    if (datagram.size() != kCommandHeaderSize)
        return std::nullopt;
    const auto image = ImageFrom<CommandHeaderImage>(datagram);
    return CommandHeader{image.word, image.serverTag, image.size};
}

std::uint8_t ChunkChecksum(std::span<const std::uint8_t, kChunkPayloadSize> payload)
{
    // Summed in 8 bits, as the result keeps only those: sixteen bytewise sums to a vector
    // addition, in four independent vectors so the additions overlap.
    using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
    constexpr std::size_t kStride = 4 * sizeof(Bytes16);
    static_assert(kChunkPayloadSize % kStride == 0);
    Bytes16 lanes[4] = {};
    for (std::size_t at = 0; at < kChunkPayloadSize; at += kStride) {
        for (std::size_t k = 0; k < 4; ++k) {
            Bytes16 part;
            std::memcpy(&part, payload.data() + at + k * sizeof(Bytes16), sizeof part);
            lanes[k] += part;
        }
    }
    const Bytes16 all = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < sizeof all; ++i)
        sum = static_cast<std::uint8_t>(sum + all[i]);
    return sum;
}

// A chunk is built and read field by field at the image's offsets: once per kilobyte of every
// package, so the payload is copied once and never through a whole image.
std::vector<std::uint8_t>
BuildPackageChunk(std::span<const std::uint8_t, kChunkPayloadSize> payload,
                  std::optional<std::int32_t> sequence)
{
    std::array<std::uint8_t, kAckedChunkSize> chunk{};
    std::copy(payload.begin(), payload.end(), chunk.begin());
    const std::span<const std::uint8_t> built = FinishPackageChunk(chunk, sequence);
    // The span refers to the local array, so its bytes are copied out before returning.
    return {built.begin(), built.end()};
}

// Works in place: the payload must already be in the chunk, since the checksum is computed from
// it. The returned span points into the caller's chunk, and its length tells the two forms apart.
std::span<const std::uint8_t> FinishPackageChunk(std::span<std::uint8_t, kAckedChunkSize> chunk,
                                                 std::optional<std::int32_t> sequence)
{
    chunk[offsetof(ChunkImage, checksum)] = ChunkChecksum(chunk.first<kChunkPayloadSize>());
    if (!sequence)
        return chunk.first(kUnackedChunkSize);
    // Going through LeInt32 fixes the byte order on any host: 258 is stored as 2, 1, 0, 0.
    LeInt32 number{};
    number = *sequence;
    std::copy(std::begin(number.bytes), std::end(number.bytes),
              chunk.begin() + offsetof(ChunkImage, sequence));
    return chunk;
}

std::optional<PackageChunk> ReadPackageChunk(std::span<const std::uint8_t> datagram)
{
    // Admitting just these two lengths makes the fixed offsets below valid. The length alone then
    // decides whether a sequence number is present.
    if (datagram.size() != kAckedChunkSize && datagram.size() != kUnackedChunkSize)
        return std::nullopt;
    std::optional<PackageChunk> chunk(std::in_place);
    std::copy_n(datagram.begin(), kChunkPayloadSize, chunk->payload.begin());
    // Returned as received; a caller compares it with ChunkChecksum over the payload.
    chunk->checksum = datagram[offsetof(ChunkImage, checksum)];
    if (datagram.size() == kAckedChunkSize) {
        LeInt32 number{};
        std::copy_n(datagram.begin() + offsetof(ChunkImage, sequence), sizeof number.bytes,
                    number.bytes);
        chunk->sequence = number;
    }
    return chunk;
}

// Unlike ReadPackageChunk, this copies no payload: the view points into the datagram, which must
// stay unchanged while the view is used. A chunk without a sequence number is refused.
std::optional<AckedChunkView> ViewAckedChunk(std::span<const std::uint8_t> datagram)
{
    if (datagram.size() != kAckedChunkSize)
        return std::nullopt;
    LeInt32 number{};
    std::copy_n(datagram.begin() + offsetof(ChunkImage, sequence), sizeof number.bytes,
                number.bytes);
    return AckedChunkView{datagram.first<kChunkPayloadSize>(),
                          datagram[offsetof(ChunkImage, checksum)], number};
}

AckOkText AckOkFor(std::int32_t sequence)
{
    // "RSOK:" and at most 11 characters ("-2147483648") fit kAckReplyMaxSize with the NUL.
    static_assert(kAckOkPrefix.size() + 11 + 1 <= kAckReplyMaxSize);
    AckOkText ack;
    std::memcpy(ack.bytes.data(), kAckOkPrefix.data(), kAckOkPrefix.size());
    char* const digits = ack.bytes.data() + kAckOkPrefix.size();
    char* const end = std::to_chars(digits, ack.bytes.data() + ack.bytes.size(), sequence).ptr;
    *end = '\0';
    ack.size = static_cast<std::size_t>(end - ack.bytes.data());
    return ack;
}

std::string BuildAckOk(std::int32_t sequence)
{
    return std::string(AckOkFor(sequence).Text());
}

bool AcknowledgesChunk(std::string_view reply, std::int32_t sequence)
{
    // The answer as the appliance sends it passes every check below: no searches for it.
    if (reply == AckOkFor(sequence).Text())
        return true;
    if (reply.find(kAckFailText) != std::string_view::npos)
        return false;
    if (reply.find("RSOK") == std::string_view::npos || !reply.starts_with(kAckOkPrefix))
        return false;
    return ScanDecimal(reply.substr(kAckOkPrefix.size())) == sequence;
}

std::string BuildResultText(std::int32_t code)
{
    return std::string(kResultMarker) + ':' + std::to_string(code);
}

// Finds the marker at any position, whereas ReadResultCode needs it at the very start with a colon
// behind it. A text can therefore have the marker and still give no code.
bool HasResultMarker(std::string_view text)
{
    return text.find(kResultMarker) != std::string_view::npos;
}

std::optional<std::int32_t> ReadResultCode(std::string_view text)
{
    if (!text.starts_with(kResultMarker) || !text.substr(kResultMarker.size()).starts_with(':'))
        return std::nullopt;
    // Skips the marker and its colon. Text after the number is ignored, and a missing number gives
    // nullopt, not code 0.
    return ScanDecimal(text.substr(kResultMarker.size() + 1));
}
