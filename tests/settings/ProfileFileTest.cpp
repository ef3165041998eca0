// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: written whole or not at all, owner-only when they hold a password.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/ProfileFile.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, created empty and removed afterwards, so that Names()
// sees just what the test and the calls under test put there.
class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests of one process
        // get the same name again, which is why the folder is emptied first.
        m_dir = fs::temp_directory_path() / ("kx20-profile-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static mode_t Mode(const fs::path& path)
    {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        // The mask drops the file type bits: a regular file's 0100600 comes back as 0600.
        return st.st_mode & 07777;
    }
    // The files in the folder: no temporary one is left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives entries in no particular order, so they are sorted before a
        // comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

TEST_F(ProfileFile, APasswordMakesTheFileTheOwnersAloneAlsoOverAnOpenOne)
{
    const fs::path path = m_dir / "site.json";
    // The unnamed stream closes at the end of the statement, so the old content is on disk before
    // the mode is changed.
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0644);
    std::string error;
    ASSERT_TRUE(WriteProfileFile(path, "{\"secret\": 1}\n", true, error)) << error;
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(ReadProfileFile(path, error), std::optional<std::string>("{\"secret\": 1}\n"));

    // With the umask fixed at 022, a file created with 0666 ends as 0644, whatever the user's own
    // setting.
    const mode_t old = ::umask(022);
    ASSERT_TRUE(WriteProfileFile(path, "{}\n", false, error)) << error;
    ::umask(old);
    EXPECT_EQ(Mode(path), 0644u);
    EXPECT_EQ(Names(), std::vector<std::string>{"site.json"});
}

TEST_F(ProfileFile, FailuresNameTheFileAndLeaveItAsItWas)
{
    std::string error;
    EXPECT_FALSE(WriteProfileFile(m_dir / "no-such-folder" / "a.json", "{}", false, error));
    EXPECT_EQ(error, "cannot write " + (m_dir / "no-such-folder" / "a.json").string() +
                         ": No such file or directory");

    // A folder where the file should be: the rename fails and the folder stays.
    fs::create_directories(m_dir / "taken");
    EXPECT_FALSE(WriteProfileFile(m_dir / "taken", "{}", true, error));
    EXPECT_TRUE(fs::is_directory(m_dir / "taken"));
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});

    EXPECT_FALSE(ReadProfileFile(m_dir / "missing.json", error));
    EXPECT_EQ(error,
              "cannot read " + (m_dir / "missing.json").string() + ": No such file or directory");
    // One byte over the limit: 1048576 + 1.
    std::ofstream(m_dir / "big.json") << std::string((1 << 20) + 1, ' ');
    EXPECT_FALSE(ReadProfileFile(m_dir / "big.json", error));
    EXPECT_EQ(error,
              (m_dir / "big.json").string() + " is larger than a settings profile can be (1 MiB)");
}

} // namespace
