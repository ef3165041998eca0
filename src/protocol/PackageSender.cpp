// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/PackageSender.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <span>

#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "protocol/PackageReader.h"
#include "protocol/TimeScale.h"

namespace {

using Clock = std::chrono::steady_clock;

// A text composed in the user's language.
void Notify(const std::function<void(const std::string&)>& f, const std::string& text)
{
    if (f)
        f(text);
}

// One of the fixed texts, in the user's language.
void Notify(const std::function<void(const std::string&)>& f, const char* fixedText)
{
    Notify(f, UserText("PackageSender", fixedText));
}

bool Cancelled(const PackageSenderHooks& hooks)
{
    return hooks.cancelled && hooks.cancelled();
}

// Ends the transport's exchange on every way out of the transfer.
class ExchangeScope {
public:
    explicit ExchangeScope(CComm& comm) : m_comm(comm) {}
    ~ExchangeScope() { m_comm.EndExchange(); }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    CComm& m_comm;
};

// How the tries of one acknowledged chunk ended.
struct ChunkOutcome {
    bool acknowledged = false;
    std::optional<std::string> refusal; // the last "RSFail" answer to the chunk, if one came
};

// Sends one acknowledged chunk until the appliance acknowledges it: at most kChunkTries tries,
// each a send and a wait of kAckWaitMs. The transfer's one reply socket also brings late copies
// of earlier answers and answers of other hosts at the appliance's address; whatever is not
// this chunk's acknowledgement ("RSFail", another number) brings the chunk again at once, but
// only once in a try: a stream of them neither uses up the tries nor multiplies the traffic.
// `tryLength`: kAckWaitMs, scaled. The caller looked at `cancelled` just before.
ChunkOutcome SendAcknowledged(CComm& comm, std::span<const std::uint8_t> chunk,
                              std::int32_t sequence, Clock::duration tryLength,
                              const PackageSenderHooks& hooks)
{
    ChunkOutcome outcome;
    // A wait writes the datagram and a NUL: the text ends there.
    std::array<std::uint8_t, kAckReplyMaxSize + 1> reply;
    for (int attempt = 0; attempt < kChunkTries; ++attempt) {
        if (attempt > 0 && Cancelled(hooks))
            return outcome;
        comm.BroadcastInExchange(chunk.data(), chunk.size());
        const Clock::time_point sentAt = Clock::now();
        const Clock::time_point end = sentAt + tryLength;
        bool resent = false;
        for (bool first = true;; first = false) {
            const int got =
                first ? comm.WaitReplyUntil(reply.data(), static_cast<int>(kAckReplyMaxSize), end,
                                            sentAt)
                      : comm.WaitReplyUntil(reply.data(), static_cast<int>(kAckReplyMaxSize), end);
            if (got != 0)
                break; // the try is over
            const std::string_view text = ReplyText(reply);
            if (AcknowledgesChunk(text, sequence)) {
                outcome.acknowledged = true;
                return outcome;
            }
            if (text.find(kAckFailText) != std::string_view::npos)
                outcome.refusal = std::string(text);
            if (!resent) {
                resent = true;
                comm.BroadcastInExchange(chunk.data(), chunk.size());
            }
        }
    }
    return outcome;
}

// One press of Finish's transfer, in its steps: the checks of the file, its size, then the
// header and the chunks.
class PackageTransfer {
public:
    PackageTransfer(CComm& comm, PackageJob& job, const PackageSenderHooks& hooks)
        : m_comm(comm), m_job(job), m_hooks(hooks)
    {
    }

    // The file must open, be a regular file (not a folder, pipe or device) and begin with
    // '#'; while it does not, the user may pick another one, three times at most. A file
    // picked in the dialog is accepted but sent only by the next press of Finish. True with
    // the file open at its start.
    bool OpenCheckedFile()
    {
        for (int attempt = 0;; ++attempt) {
            m_file.emplace(m_job.package.path);
            if (m_file->IsOpen() && m_file->StartsWithHash()) {
                if (attempt > 0)
                    return false;
                if (m_file->Rewind())
                    return true;
                Notify(m_hooks.warning, kShortReadText);
                return false;
            }
            const bool opened = m_file->IsOpen();
            m_file->Close();
            Notify(m_hooks.warning, opened ? kInvalidPackageText : kMissingPackageText);
            if (attempt > 2)
                return false;
            AskForAnotherFile();
        }
    }

    // The size the header announces, and what identifies the file's content now.
    bool TakeSize()
    {
        m_opened = m_file->Identity();
        if (!m_opened) {
            Notify(m_hooks.warning, kFstatFailedText);
            return false;
        }
        // The size travels as a signed 32-bit value.
        if (m_opened->size > std::numeric_limits<std::int32_t>::max()) {
            Notify(m_hooks.warning, kPackageTooLargeText);
            return false;
        }
        m_size = static_cast<std::int32_t>(m_opened->size);
        return true;
    }

    // The header, then every chunk; true when all went out and the file stayed as it was.
    bool Send()
    {
        SendHeader();
        const ExchangeScope exchange(m_comm);
        if (m_job.acked)
            m_comm.BeginRun();
        else
            m_comm.EndExchange();
        // The bar starts at 0: the first share shown is 1.
        m_nextShare = FirstByteOfShare(1);
        while (m_bytesRead < m_size) {
            if (m_job.acked)
                ShowProgress();
            if (Cancelled(m_hooks) || !ReadPayload() || !SendChunk())
                return false;
        }
        // Rewritten or grown while it was sent: what arrived is a mix the appliance must not
        // apply.
        if (m_file->ChangedSince(*m_opened)) {
            Notify(m_hooks.warning, kPackageChangedText);
            return false;
        }
        if (!m_job.acked && m_hooks.advanceProgress)
            m_hooks.advanceProgress(90);
        return true;
    }

private:
    void AskForAnotherFile()
    {
        if (!m_hooks.choosePackage)
            return;
        if (std::optional<std::string> chosen = m_hooks.choosePackage()) {
            m_job.package.path = *chosen;
            m_job.package.picked = true;
        }
    }

    // An acknowledged transfer keeps the header's reply socket to its last chunk; without
    // acknowledgements every datagram is an exchange of its own.
    void SendHeader()
    {
        const auto header =
            BuildCommandHeader({PackageWord(m_job.serverId), m_job.serverTag, m_size});
        m_comm.Broadcast(header.data(), header.size());
    }

    // Before each acknowledged chunk: the bar at the share of the file read, scaled to 90,
    // when that share grew; the bytes sent; pending user-interface events.
    void ShowProgress()
    {
        // The share is worked out only once it can have grown: no division for every chunk.
        if (m_bytesRead >= m_nextShare) {
            const auto p = 90 * m_bytesRead / m_size;
            if (m_hooks.setProgress)
                m_hooks.setProgress(static_cast<int>(p));
            m_nextShare = FirstByteOfShare(p + 1);
        }
        if (m_hooks.sentBytes)
            m_hooks.sentBytes(m_bytesRead, m_size);
        if (m_hooks.pumpEvents)
            m_hooks.pumpEvents();
    }

    // The least count of bytes read whose share of the bar is `share`.
    std::int64_t FirstByteOfShare(std::int64_t share) const { return (share * m_size + 89) / 90; }

    // The next payload; the last chunk's bytes past the end of the file are zero.
    bool ReadPayload()
    {
        const ssize_t n = m_file->ReadFull(m_payload.data(), m_payload.size());
        if (n <= 0) {
            // A file that shrank: the user learns it changed, not only that it ended early.
            Notify(m_hooks.warning,
                   m_file->ChangedSince(*m_opened) ? kPackageChangedText : kShortReadText);
            return false;
        }
        std::fill(m_payload.begin() + n, m_payload.end(), 0);
        m_bytesRead += n;
        return true;
    }

    bool SendChunk()
    {
        if (!m_job.acked) {
            const std::span<const std::uint8_t> datagram =
                FinishPackageChunk(m_chunk, std::nullopt);
            m_comm.Broadcast(datagram.data(), datagram.size());
            m_comm.EndExchange();
            return true;
        }
        const ChunkOutcome outcome = SendAcknowledged(
            m_comm, FinishPackageChunk(m_chunk, m_sequence), m_sequence, m_tryLength, m_hooks);
        if (!outcome.acknowledged) {
            if (!Cancelled(m_hooks))
                Notify(m_hooks.warning, outcome.refusal
                                            ? RefusedPackageText(*outcome.refusal)
                                            : UserText("PackageSender", kNoAcknowledgementText));
            return false;
        }
        ++m_sequence;
        return true;
    }

    CComm& m_comm;
    PackageJob& m_job;
    const PackageSenderHooks& m_hooks;
    std::optional<PackageReader> m_file;
    std::optional<FileIdentity> m_opened;
    std::int32_t m_size = 0;
    // Each chunk is built where its payload is read.
    std::array<std::uint8_t, kAckedChunkSize> m_chunk{};
    std::span<std::uint8_t, kChunkPayloadSize> m_payload{m_chunk.data(), kChunkPayloadSize};
    std::int64_t m_bytesRead = 0;
    std::int64_t m_nextShare = 0; // the bytes read at which the bar shows its next share
    const Clock::duration m_tryLength = std::chrono::milliseconds(ScaledTimeoutMs(kAckWaitMs));
    std::int32_t m_sequence = 1;
};

} // namespace

std::string RefusedPackageText(std::string_view answer)
{
    const std::size_t at = answer.find(kAckFailText);
    std::string_view reason =
        at == std::string_view::npos ? std::string_view() : answer.substr(at + kAckFailText.size());
    const auto printable = [](char c) { return c >= 0x20 && c <= 0x7e; };
    // Bytes that are not text are no reason.
    if (!std::all_of(reason.begin(), reason.end(), printable))
        reason = {};
    reason.remove_prefix(std::min(reason.find_first_not_of(": "), reason.size()));
    reason = reason.substr(0, reason.find_last_not_of(" .") + 1);
    if (reason.empty())
        return UserText("PackageSender", kRefusedPackageText);
    return FillText(UserText("PackageSender",
                             "The appliance refused the package: %1. The package was not sent."),
                    {reason});
}

bool SendsPackage(std::int32_t operation)
{
    return operation == kOpSetup || operation == kOpDiskService || operation == kOpFirmwareUpdate;
}

bool SendPackage(CComm& comm, PackageJob& job, const PackageSenderHooks& hooks)
{
    PackageTransfer transfer(comm, job, hooks);
    return transfer.OpenCheckedFile() && transfer.TakeSize() && transfer.Send();
}
