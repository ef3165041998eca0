// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The emulator's state folder as the tests see it: its names, and the folder on a small tmpfs
// in a mount namespace of the test's own.

#include "ApplianceFixture.h"

#include <cstring>
#include <sched.h>
#include <set>
#include <sys/mount.h>

#include "support/OtherUser.h"

inline std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

// What a finished commit leaves none of: temporary files and links, and the generations no
// current-<id> link names.
inline std::vector<std::string> Leftovers(const fs::path& dir)
{
    std::set<std::string> current;
    for (const std::string& name : Names(dir)) {
        if (name.starts_with("current-") && fs::is_symlink(dir / name))
            current.insert(fs::read_symlink(dir / name).string());
    }
    std::vector<std::string> left;
    for (const std::string& name : Names(dir)) {
        if (name.ends_with(".tmp") || name.ends_with(".new") ||
            (name.starts_with("gen-") && !current.contains(name)))
            left.push_back(name);
    }
    return left;
}

class StateFolder : public ApplianceTest {
protected:
    void TearDown() override
    {
        m_emulator.reset();
        if (m_mounted)
            umount2(State().c_str(), MNT_DETACH);
        ApplianceTest::TearDown();
    }

    fs::path State() const { return m_dir / "state"; }

    // The state folder on a tmpfs of `bytes`, mounted in a mount namespace of this process's
    // own, so nothing of it is seen outside.
    void MountSmallTmpfs(std::size_t bytes)
    {
        ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        ASSERT_TRUE(fs::create_directory(State()));
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        ASSERT_EQ(mount("tmpfs", State().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()),
                  0)
            << std::strerror(errno);
        m_mounted = true;
    }

    // Fills the state folder's file system but for `spare` bytes.
    void Fill(std::size_t spare = 0)
    {
        const fs::path filler = State() / "filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'f');
        std::size_t written = 0;
        for (int i = 0; i < 100000; ++i) {
            const ssize_t n = write(fd, block.data(), block.size());
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        EXPECT_EQ(ftruncate(fd, static_cast<off_t>(written - std::min(written, spare))), 0);
        close(fd);
    }

    bool m_mounted = false;
};
