// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's handling of requests, in process: a dispatcher with new appliances that
// acknowledge chunks and a configured one that does not, with faults, their state in a folder in
// memory, fed a sequence of datagrams built from the input. Each step is one message of the
// protocol with some of its fields taken from the input, or raw bytes, so the checks, the
// package intake and the state folder are reached with well-formed and broken messages alike;
// or a restart of the emulator on the folder it left. The input also chooses a step of the
// state's commits that fails every time, or at which the first commit reaching it is killed
// (the emulator then starts again): after every start nothing of an interrupted commit is left.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "Config.h"
#include "Dispatcher.h"
#include "Store.h"
#include "protocol/Messages.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxSteps = 64;
constexpr int kDatagramKinds = 11;
constexpr int kRestart = 9; // a step that is no datagram

const char* const kConfig = R"({"appliances": [
  {"serverId": 3, "address": "127.0.0.2", "versionText": "SetupVersion-1",
   "discoveryReplies": 2, "record": {"hostName": "", "dhcpFlag": true},
   "results": {"0": {"code": 0}, "2": {"code": 1, "failureCode": 9}},
   "faults": {"chunks": [{"seq": 2, "reply": "RSFail"}, {"seq": 3, "reply": "drop"}],
              "holdBack": {"ack": 3}, "twice": ["result"], "stray": ["login"],
              "short": {"discovery": 100}}},
  {"serverId": 7, "address": "127.0.0.3", "versionText": null, "user": "admin",
   "password": "pw", "record": {"hostName": "fileserver", "mirrorFlag": "1"},
   "results": {"1": {"code": 0, "delayMs": 10}}},
  {"serverId": 9, "address": "127.0.0.4", "versionText": "SetupVersion-2",
   "record": {"hostName": ""}}]})";

fs::path g_dir;
Config g_config;
std::unique_ptr<Store> g_store;

// A kill of the emulator amid a commit, thrown from the store's hook.
struct Killed {};

// What the commits of one input meet at `step`.
struct CommitFaults {
    enum Kind { None, Fail, Kill } kind = None;
    CommitStep step = CommitStep::Folder;
    bool killed = false; // the one kill happened
};
CommitFaults g_faults;

// The input, taken a few bytes at a time; zeros once it is used up.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_used >= m_size; }
    std::uint8_t Byte() { return m_used < m_size ? m_data[m_used++] : 0; }
    std::int32_t Int()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{Byte()} << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    // Up to `n` bytes copied into `out` (the rest left as it is).
    void Fill(std::span<std::uint8_t> out)
    {
        const std::size_t n = std::min<std::size_t>(Byte() * std::size_t{8}, out.size());
        for (std::size_t i = 0; i < n; ++i)
            out[i] = Byte();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_used = 0;
};

std::int32_t AnId(Input& in)
{
    switch (in.Byte() % 5) {
    case 0:
        return 3;
    case 1:
        return 7;
    case 2:
        return 9;
    case 3:
        return 4;
    default:
        return in.Int();
    }
}

std::vector<std::uint8_t> Chunk(Input& in, bool acked)
{
    std::array<std::uint8_t, kChunkPayloadSize> payload{};
    in.Fill(payload);
    const std::uint8_t form = in.Byte();
    if (form & 1)
        payload[0] = '#';
    std::optional<std::int32_t> sequence;
    if (acked)
        sequence = (form & 2) ? in.Int() : 1 + (in.Byte() % 8);
    std::vector<std::uint8_t> chunk = BuildPackageChunk(payload, sequence);
    if (form & 4)
        chunk[kChunkPayloadSize] ^= in.Byte() | 1; // a checksum that does not match
    return chunk;
}

std::vector<std::uint8_t> Record(Input& in)
{
    ServerSettings record{};
    const std::uint8_t form = in.Byte();
    if (form & 1)
        StoreText(record.hostName, "lab");
    if (form & 2)
        StoreText(record.dhcpFlag, "1");
    record.language = 850;
    record.operation = (form & 4) ? in.Int() : in.Byte() % 7;
    auto bytes = record.Bytes();
    // A few bytes anywhere: reserved bytes, flags, texts without their NUL.
    for (int i = in.Byte() % 4; i > 0; --i) {
        const std::size_t at = (std::size_t{in.Byte()} << 8 | in.Byte()) % bytes.size();
        bytes[at] = in.Byte();
    }
    return {bytes.begin(), bytes.end()};
}

// A datagram of kind 0 to 10 (but kRestart).
std::vector<std::uint8_t> Datagram(Input& in, int kind)
{
    switch (kind) {
    case 0: {
        auto request = BuildDiscoveryRequest();
        if (in.Byte() & 1)
            request[kDiscoveryText.size() + 1 + in.Byte()] = 1;
        return {request.begin(), request.end()};
    }
    case 1: {
        const std::int32_t id = AnId(in);
        const auto select = BuildSelectRequest(id, in.Byte() % 4);
        return {select.begin(), select.end()};
    }
    case 2: {
        LoginBlock login{};
        const std::uint8_t form = in.Byte();
        if (form & 1) {
            StoreText(login.userName, "admin");
            StoreText(login.password, "pw");
        } else {
            in.Fill(std::span(reinterpret_cast<std::uint8_t*>(&login), 72));
        }
        login.newServer = (form & 2) ? in.Int() : (form >> 2) & 1;
        const auto bytes = BuildLoginBytes(login);
        return {bytes.begin(), bytes.end()};
    }
    case 3:
    case 4: {
        const bool package = in.Byte() & 1;
        const std::int32_t id = AnId(in);
        CommandHeader header{package ? PackageWord(id) : SettingsWord(id), in.Byte() % 4, 0};
        header.size = package ? (in.Byte() % 2 ? in.Int() : 1 + in.Byte() * 40) : in.Byte() % 2;
        const auto bytes = BuildCommandHeader(header);
        return {bytes.begin(), bytes.end()};
    }
    case 5:
        return Chunk(in, true);
    case 6:
        return Chunk(in, false);
    case 7:
    case 8:
        return Record(in);
    default: {
        std::vector<std::uint8_t> raw(std::size_t{in.Byte()} * 8 + in.Byte() % 8);
        in.Fill(raw);
        return raw;
    }
    }
}

void EmptyFolder()
{
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(g_dir, ec))
        fs::remove_all(e.path(), ec);
}

std::unique_ptr<Dispatcher> StartEmulator(bool tracing)
{
    std::vector<std::unique_ptr<Appliance>> appliances;
    for (const ApplianceConfig& a : g_config.appliances)
        appliances.push_back(std::make_unique<Appliance>(a, *g_store, tracing));
    return std::make_unique<Dispatcher>(std::move(appliances), tracing);
}

// A start leaves no temporary link and no generation but the current ones.
void CheckNothingLeft()
{
    std::set<std::string> current;
    std::set<std::string> generations;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(g_dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".new"))
            std::abort();
        if (name.starts_with("current-"))
            current.insert(fs::read_symlink(e.path(), ec).string());
        else if (name.starts_with("gen-"))
            generations.insert(name);
    }
    for (const std::string& g : generations) {
        if (!current.contains(g))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // On a memory file system where there is one: the state is synced at every step.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/kx20-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    g_dir = pattern;
    g_config = ParseConfig(kConfig);
    g_store = std::make_unique<Store>(g_dir);
    g_store->SetCommitHook([](CommitStep step, const std::vector<StateFile>&) {
        if (step != g_faults.step || g_faults.kind == CommitFaults::None)
            return true;
        if (g_faults.kind == CommitFaults::Fail)
            return false;
        if (!g_faults.killed) {
            g_faults.killed = true;
            throw Killed{};
        }
        return true;
    });
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EmptyFolder();
    Input in(data, size);
    const std::uint8_t mode = in.Byte();
    const bool tracing = mode & 1;
    constexpr CommitFaults::Kind kFaultKinds[] = {CommitFaults::None, CommitFaults::Fail,
                                                  CommitFaults::Kill, CommitFaults::None};
    g_faults = {kFaultKinds[(mode >> 1) & 3], static_cast<CommitStep>((mode >> 3) % 7)};
    std::unique_ptr<Dispatcher> dispatcher = StartEmulator(tracing);
    const auto restart = [&] {
        dispatcher.reset();
        dispatcher = StartEmulator(tracing);
        CheckNothingLeft();
    };
    for (int step = 0; step < kMaxSteps && !in.Empty(); ++step) {
        const int kind = in.Byte() % kDatagramKinds;
        if (kind == kRestart) {
            restart();
            continue;
        }
        const std::vector<std::uint8_t> datagram = Datagram(in, kind);
        try {
            // As the server: a plain chunk goes the short way when it can.
            if (dispatcher->TakePlainChunk(datagram))
                continue;
            const Handling h = dispatcher->Handle(datagram);
            if (tracing)
                (void)h.line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } catch (const Killed&) {
            restart();
        }
    }
    return 0;
}
