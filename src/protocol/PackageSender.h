// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sends a package file to the chosen appliance: the checks of the file (asking the user for
// another one when it is missing or not a package), the command header, then the file in
// numbered, checksummed 1024-byte chunks, acknowledged one by one when the appliance does so.
// The caller supplies the dialogs, the progress bar and the event pump through hooks.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/PackageChoice.h"
#include "protocol/UserText.h"

class CComm;

struct PackageSenderHooks {
    // A warning for the user (caption "Warning", warning icon); returns when dismissed.
    std::function<void(const std::string& text)> warning;
    // The open-file dialog: the chosen full path, or nothing when the user cancelled.
    std::function<std::optional<std::string>()> choosePackage;
    std::function<void(int position)> setProgress;
    std::function<void(int amount)> advanceProgress;
    // The bytes of the file sent so far and its size (once before each acknowledged chunk).
    std::function<void(std::int64_t sent, std::int64_t total)> sentBytes;
    // Processes pending user-interface events (once before each acknowledged chunk).
    std::function<void()> pumpEvents;
    // True when the user asked to stop: the transfer ends at once, without a message.
    std::function<bool()> cancelled;
};

struct PackageJob {
    // The file to send. When the user picks another one in the dialog, its path replaces this
    // one and `picked` becomes true.
    PackageChoice package;
    bool acked = false; // the appliance acknowledges every chunk
    std::int32_t serverId = 0;
    std::int32_t serverTag = 0;
};

// Fixed texts of the transfer, in English; the warnings reach the hook in the user's language,
// the filter is looked up where the file dialog shows it.
inline constexpr const char* kInvalidPackageText =
    USER_TEXT_NOOP("PackageSender",
                   "The format of Setup.pkg is invalid ! Please give the correct Setup.pkg again");
inline constexpr const char* kMissingPackageText = USER_TEXT_NOOP(
    "PackageSender", "Cannot find the Setup.pkg ! Please give the correct path for Setup.pkg.");
inline constexpr const char* kFstatFailedText = USER_TEXT_NOOP("PackageSender", "FSTAT FAILED!");
inline constexpr const char* kPackageFilter =
    USER_TEXT_NOOP("PackageSender", "Patch Files (*.pkg) |*.pkg");
inline constexpr const char* kPackageDefaultExt = "hie";
inline constexpr const char* kNoAcknowledgementText =
    USER_TEXT_NOOP("PackageSender", "The appliance does not answer. The package was not sent.");
inline constexpr const char* kRefusedPackageText =
    USER_TEXT_NOOP("PackageSender", "The appliance refused the package. The package was not sent.");
inline constexpr const char* kShortReadText = USER_TEXT_NOOP(
    "PackageSender",
    "The package file could not be read to its end. Please check the file and press Finish "
    "to try again.");
inline constexpr const char* kPackageChangedText = USER_TEXT_NOOP(
    "PackageSender",
    "The package file changed while it was being sent. Nothing was applied; press Finish to "
    "send it again.");
inline constexpr const char* kPackageTooLargeText = USER_TEXT_NOOP(
    "PackageSender", "The package file is larger than 2 GiB, which the appliance cannot receive.");

// How often one chunk is sent before the transfer gives up, and the wait for each answer: 20 s
// of silence. With 30 % of the datagrams lost each way a try fails about half the time, and
// 20 tries in a row fail about once in 700000 chunks (10 tries: once in 800, so nearly every
// 2 MiB transfer would end in the warning).
inline constexpr int kChunkTries = 20;
inline constexpr int kAckWaitMs = 1000;

// The warning after the appliance refused a chunk ("RSFail") until the tries ran out, from
// its last answer: kRefusedPackageText, with the reason when the answer gives one after
// "RSFail" in printable ASCII ("RSFail: disk full").
std::string RefusedPackageText(std::string_view answer);

// Whether the operation sends a package before its settings: setup, the disk service and the
// firmware update.
bool SendsPackage(std::int32_t operation);

// True when the package was sent; false when the wizard is to stay on its page (a file was
// just picked, no usable file, or the transfer failed or was stopped). The file is closed on
// every way out.
bool SendPackage(CComm& comm, PackageJob& job, const PackageSenderHooks& hooks);
