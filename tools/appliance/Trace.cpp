#include "Trace.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

bool Trace::Open(const std::string& path)
{
    // Readable by its owner alone: it shows the LAN's configuration and user names.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A file that existed keeps its mode through O_CREAT: narrow it (not a device or a pipe).
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        fchmod(fd, 0600);
    if ((m_file = fdopen(fd, "w")) == nullptr) {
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
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(m_file, "%s\n", text.c_str());
    std::fflush(m_file);
}
