// SPDX-License-Identifier: GPL-3.0-or-later
#include "Trace.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appends time-stamped JSON lines to a file that is opened once and closed by the destructor.
// Opening first tries to create the file and falls back to an existing one, which is emptied only
// after its owner and link count pass. Until opening succeeds, writing does nothing.
std::string UtcNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

} // namespace

Trace::~Trace()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool Trace::Open(const std::string& path, std::string& error)
{
    // Readable by its owner alone: it shows the LAN's configuration and user names.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Opened without O_TRUNC, so a file that is then refused keeps its content. A symbolic
        // link also ends up here, because O_EXCL reports it as EEXIST; O_NOFOLLOW then fails with
        // ELOOP, which gives the message below.
        fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        struct stat st {};
        std::string refusal;
        if (fd >= 0 && fstat(fd, &st) != 0)
            refusal = std::strerror(errno);
        else if (fd >= 0 && st.st_uid != geteuid())
            refusal = "it exists and belongs to user " + std::to_string(st.st_uid);
        else if (fd >= 0 && S_ISREG(st.st_mode) && st.st_nlink != 1)
            refusal = "it exists with another link to it";
        else if (fd >= 0 && S_ISREG(st.st_mode) && (ftruncate(fd, 0) != 0 || fchmod(fd, 0600) != 0))
            refusal = std::strerror(errno);
        if (!refusal.empty()) {
            close(fd);
            error = refusal;
            return false;
        }
    }
    if (fd < 0) {
        error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    // From here the stream owns the descriptor; when fdopen fails it does not, so the descriptor
    // is closed by hand.
    if ((m_file = fdopen(fd, "w")) == nullptr) {
        error = std::strerror(errno);
        close(fd);
        return false;
    }
    return true;
}

void Trace::Write(nlohmann::json line)
{
    if (m_file == nullptr)
        return;
    line["time"] = UtcNow();
    // With the replace handler, text that is not valid UTF-8 is written with U+FFFD instead of
    // making dump throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(m_file, "%s\n", text.c_str());
    std::fflush(m_file);
}
