// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware update page: the patch file from Browse or typed, its path and name in the
// record, the full path handed to the finish page, and the warnings that keep the page.
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

#include "ServiceWizard.h"

namespace {

const QString kNoPatch = QStringLiteral("Please input the patch file.\n");

struct UpdateWizard : ServiceWizard {
    UpdateWizard() { Choose(3); }
    void Browse() { Click(IDC_UPDATE_BROWSE); }
    FakeFileDialog files;
};

TEST(UpdatePage, NextWithoutAFileWarnsAndStaysWithTheOperationSet)
{
    UpdateWizard w;
    ASSERT_EQ(w.Template(), IDD_UPDATE);
    const int step = theApp.m_nStep;
    // Nothing chosen, blanks typed, a folder typed: no file named.
    for (const QString& typed : {QString(), QStringLiteral("   "), QStringLiteral("/tmp/")}) {
        SCOPED_TRACE(typed.toStdString());
        w.boxes.shown.clear();
        theSettings.operation = kOpSetup;
        w.Type(IDC_UPDATE_FILE, typed);
        w.sheet->PressNext();
        EXPECT_TRUE(w.boxes.OnlyWarning(kNoPatch));
        EXPECT_EQ(w.Template(), IDD_UPDATE);
        EXPECT_EQ(theApp.m_nStep, step);
        EXPECT_EQ(static_cast<int>(theSettings.operation), kOpFirmwareUpdate);
    }
}

TEST(UpdatePage, BrowseOffersThePatchFilesAndACancelKeepsTheChoice)
{
    UpdateWizard w;
    w.files.answers = {QStringLiteral("/srv/patches/KX20-4.2-5.pch")};
    w.Browse();
    ASSERT_FALSE(w.files.calls.empty());
    EXPECT_EQ(w.files.calls.back().filter,
              QStringLiteral("Patch Files (*.tgz;*.pch) |*.tgz;*.pch|All Files (*.*) |*.*||"));
    EXPECT_EQ(ConvertFileFilter(w.files.calls.back().filter),
              QStringLiteral("Patch Files (*.tgz *.pch);;All Files (*.*)"));
    EXPECT_EQ(w.files.calls.back().defaultExt, QStringLiteral("hie"));
    EXPECT_EQ(w.Text(IDC_UPDATE_FILE), QStringLiteral("/srv/patches/KX20-4.2-5.pch"));

    // Cancelled: the box shows the choice again.
    w.Browse();
    EXPECT_EQ(w.files.calls.size(), 2u);
    EXPECT_EQ(w.Text(IDC_UPDATE_FILE), QStringLiteral("/srv/patches/KX20-4.2-5.pch"));
    EXPECT_EQ(w.sheet->m_updatePage.m_strPatchFile, QStringLiteral("/srv/patches/KX20-4.2-5.pch"));
    // A typed path counts like a chosen one, so a cancelled dialog keeps it too.
    w.Type(IDC_UPDATE_FILE, QStringLiteral("/srv/typed.pch"));
    w.Browse();
    EXPECT_EQ(w.Text(IDC_UPDATE_FILE), QStringLiteral("/srv/typed.pch"));
    EXPECT_EQ(w.sheet->m_updatePage.m_strPatchFile, QStringLiteral("/srv/typed.pch"));

    // Back leads to the selection page whatever was chosen, and the choice stays.
    const int step = theApp.m_nStep;
    w.sheet->PressBack();
    EXPECT_EQ(w.Template(), IDD_SELECT);
    EXPECT_EQ(theApp.m_nStep, step - 1);
    w.Choose(3);
    EXPECT_EQ(w.Text(IDC_UPDATE_FILE).toStdString(), "/srv/typed.pch");
}

struct PathCase {
    const char* name;
    QString path; // chosen with Browse, or typed when `typed`
    bool typed;
    const char* description; // the record's description after Next
    const char* domainName;  // the record's domainName after Next
};

class UpdatePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(UpdatePaths, NextStoresThePathAndTheNameAndHandsOnTheFullPath)
{
    const PathCase& c = GetParam();
    UpdateWizard w;
    if (c.typed) {
        w.Type(IDC_UPDATE_FILE, c.path);
    } else {
        w.files.answers = {c.path};
        w.Browse();
    }
    w.sheet->PressNext();
    EXPECT_TRUE(w.boxes.shown.empty()) << w.LastMessage().toStdString();
    EXPECT_EQ(w.Template(), IDD_FINISH);
    EXPECT_EQ(static_cast<int>(theSettings.operation), kOpFirmwareUpdate);
    EXPECT_EQ(Field(theSettings.description), c.description);
    EXPECT_EQ(Field(theSettings.domainName), c.domainName);
    // The finish page opens the file by the path as the file system names it.
    EXPECT_EQ(theApp.m_packageChoice.path, QFile::encodeName(c.path).toStdString());
    EXPECT_FALSE(theApp.m_packageChoice.picked);
    EXPECT_EQ(theApp.m_packageChoice.operation, kOpFirmwareUpdate);
}

const QString kLongFolder = QStringLiteral("/srv/") + QString(80, u'd');

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdatePaths,
    ::testing::Values(
        PathCase{"WindowsFormPath", QStringLiteral("C:\\patches\\KX20-4.2-5.pch"), false,
                 "C:\\patches\\KX20-4.2-5.pch", "KX20-4.2-5.pch"},
        PathCase{"LinuxPath", QStringLiteral("/home/kim/KX20-4.2-5-patch.tgz"), false,
                 "/home/kim/KX20-4.2-5-patch.tgz", "KX20-4.2-5-patch.tgz"},
        PathCase{"TypedPathCounts", QStringLiteral("/home/kim/typed.pch"), true,
                 "/home/kim/typed.pch", "typed.pch"},
        PathCase{"NameWithoutFolder", QStringLiteral("KX20.pch"), true, "KX20.pch", "KX20.pch"},
        PathCase{"BothSeparators", QStringLiteral("/mnt/share\\sub\\x.pch"), true,
                 "/mnt/share\\sub\\x.pch", "x.pch"},
        PathCase{"NameOf39Fits", QStringLiteral("/p/") + QString(35, u'n') + ".pch", false,
                 "/p/nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.pch",
                 "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.pch"},
        // A path the record cannot hold: the record gets none, the finish page the full path.
        PathCase{"PathOver79Bytes", kLongFolder + "/KX20.pch", false, "", "KX20.pch"},
        // The record holds the record's code page; the file system name stays UTF-8.
        PathCase{"EightBitPath", QStringLiteral("/srv/p\u00e4tch/\u00fc.pch"), false,
                 "/srv/p\xe4tch/\xfc.pch", "\xfc.pch"},
        PathCase{"FolderNotInTheCodePage",
                 QStringLiteral("/srv/\u041f\u0430\u043f\u043a\u0430/x.pch"), false, "", "x.pch"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdatePage, ANameTheRecordCannotHoldIsRefusedByName)
{
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {QStringLiteral("/p/") + QString(36, u'n') + ".pch",
         QStringLiteral("The patch file name is too long: at most 39 characters.")},
        {QStringLiteral("/p/\u041f.pch"),
         QStringLiteral("The patch file name holds a character that cannot be sent to the "
                        "appliance (\u041f). Please use other characters.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        UpdateWizard w;
        w.files.answers = {c.path};
        w.Browse();
        w.sheet->PressNext();
        EXPECT_TRUE(w.boxes.OnlyWarning(c.message));
        EXPECT_EQ(w.Template(), IDD_UPDATE);
        EXPECT_EQ(Field(theSettings.domainName), "kx20.lan");
        EXPECT_EQ(static_cast<int>(theSettings.operation), kOpFirmwareUpdate);
    }
}

TEST(UpdatePage, NextAgainAfterBackFromTheFinishPageStoresThePathAgain)
{
    UpdateWizard w;
    w.files.answers = {QStringLiteral("/srv/KX20-4.2-5.pch")};
    w.Browse();
    w.sheet->PressNext();
    ASSERT_EQ(w.Template(), IDD_FINISH);
    w.sheet->PressBack();
    ASSERT_EQ(w.Template(), IDD_UPDATE);
    StoreText(theSettings.description, "setup.pkg");
    StoreText(theSettings.domainName, "kx20.lan");
    w.sheet->PressNext();
    ASSERT_EQ(w.Template(), IDD_FINISH);
    EXPECT_EQ(Field(theSettings.description), "/srv/KX20-4.2-5.pch");
    EXPECT_EQ(Field(theSettings.domainName), "KX20-4.2-5.pch");
    EXPECT_EQ(w.files.calls.size(), 1u);
}

} // namespace
