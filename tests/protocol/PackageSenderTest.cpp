// The package transfer's file checks: which warnings, how many dialogs, what is sent.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "protocol/CComm.h"
#include "protocol/PackageSender.h"

namespace {

namespace fs = std::filesystem;

class PackageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("kx20-pkg-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()
                                                 ->current_test_info()
                                                 ->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Hooks that record the warnings and answer the dialogs from a queue.
    PackageSenderHooks Hooks()
    {
        PackageSenderHooks hooks;
        hooks.warning = [this](const std::string& text) { warnings.push_back(text); };
        hooks.choosePackage = [this]() -> std::optional<std::string> {
            ++dialogs;
            if (answers.empty())
                return std::nullopt;
            std::string next = answers.front();
            answers.erase(answers.begin());
            return next;
        };
        return hooks;
    }

    fs::path m_dir;
    std::vector<std::string> warnings;
    std::vector<std::string> answers;
    int dialogs = 0;
    CComm comm; // never opened: no check that fails may send anything
};

TEST_F(PackageFiles, MissingFileAndAllDialogsCancelledGiveFourWarnings)
{
    PackageJob job{(m_dir / "setup.pkg").string()};
    EXPECT_FALSE(SendPackage(comm, job, Hooks()));
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(warnings, std::vector<std::string>(4, kMissingPackageText));
    EXPECT_FALSE(job.packageChosen);
    EXPECT_EQ(job.path, (m_dir / "setup.pkg").string()); // unchanged by a cancelled dialog
}

TEST_F(PackageFiles, AFileNotStartingWithHashIsInvalidEvenAsAnArchive)
{
    PackageJob job{Write("patch.tgz", std::string("\x1f\x8b\x08\x00", 4) + "gzip data")};
    EXPECT_FALSE(SendPackage(comm, job, Hooks()));
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(), kInvalidPackageText);
}

TEST_F(PackageFiles, AValidFilePickedInTheDialogIsKeptForTheNextFinish)
{
    const std::string good = Write("chosen.pkg", "#package");
    answers = {good};
    PackageJob job{(m_dir / "missing.pkg").string()};
    EXPECT_FALSE(SendPackage(comm, job, Hooks())); // accepted, but nothing is sent now
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(warnings, std::vector<std::string>{kMissingPackageText});
    EXPECT_TRUE(job.packageChosen);
    EXPECT_EQ(job.path, good);
}

TEST_F(PackageFiles, APackageOverTwoGibibytesIsRefusedBeforeAnythingIsSent)
{
    const std::string path = Write("huge.pkg", "#");
    ASSERT_EQ(truncate(path.c_str(), (off_t{1} << 31) + 10), 0); // sparse: no disk used
    PackageJob job{path};
    EXPECT_FALSE(SendPackage(comm, job, Hooks()));
    EXPECT_EQ(warnings, std::vector<std::string>{kPackageTooLargeText});
}

} // namespace
