// SPDX-License-Identifier: GPL-3.0-or-later
// The backup and restore pages: what Next stores into the borrowed fields, the order of its
// messages and the address rule, and the boxes that keep their texts between visits.
#include <array>
#include <gtest/gtest.h>

#include "ServiceWizard.h"
#include "platform/LabelRoles.h"

namespace {

// Puts the backup page and the restore page through the same checks, because here they differ in
// the item chosen, the dialog template and the operation code. A ServiceWizard leads to the page,
// five texts are typed into edit boxes with consecutive ids, and the result is read from the
// global settings record, the message boxes shown and the template and step reached. The table
// rows fix which text lands in which field and which complaint comes first. The two tests after
// them cover what the boxes keep between visits and how widths are counted in the Japanese code
// page.
const char* const kNameAndFolder = "Please Input the Host Name and the Folder Name. \n";
const char* const kAddress = "Please check the IP address.\n";

// `item` is the number handed to Choose, `templateId` the dialog that must then be active, and
// `operation` the code that Next must leave in the settings record, whether or not it accepts the
// texts.
struct SharePage {
    int item;
    int templateId;
    std::int32_t operation;
};
// Choose turns items 1 and 2 into clicks on IDC_SELECT_DISK + 1 and + 2. Both templates use the
// same IDC_SHARE_ ids, which is why one loop can drive either page.
const SharePage kSharePages[] = {{1, IDD_BACKUP, kOpBackup}, {2, IDD_RESTORE, kOpRestore}};

// One row is run on both pages, so nothing in it may depend on which page is open.
struct ShareCase {
    const char* name;
    // Typed into the IDC_SHARE_ boxes, in order.
    const char* computer;
    const char* address;
    const char* folder;
    const char* user;
    const char* password;
    const char* message; // nullptr: accepted
    // hostName, localIp, workgroup, ispUser, ispPassword after Next.
    std::array<const char*, 5> stored;
};

class ShareInput : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareInput, NextStoresTheFiveTextsThenChecksThem)
{
    const ShareCase& c = GetParam();
    for (const SharePage& page : kSharePages) {
        SCOPED_TRACE(page.templateId);
        // A new wizard for each page logs in again with the accepted record, so values stored on
        // the backup page cannot pass for values stored on the restore page.
        ServiceWizard w;
        w.Choose(page.item);
        ASSERT_EQ(w.Template(), page.templateId);
        // Read after Choose, which itself moves through a page, so that the later comparison
        // measures the effect of this one Next: one step more when accepted, none when refused.
        const int step = theApp.m_nStep;
        // Must stay in the order of the control ids, because the loops below reach each box as
        // IDC_SHARE_COMPUTER + i.
        const char* typed[] = {c.computer, c.address, c.folder, c.user, c.password};
        for (int i = 0; i < 5; ++i)
            w.Type(IDC_SHARE_COMPUTER + i, QString::fromUtf8(typed[i]));
        w.sheet->PressNext();

        // Checked ahead of the branch on the message: the operation is set even when Next refuses
        // the texts.
        EXPECT_EQ(static_cast<int>(theSettings.operation), page.operation);
        EXPECT_EQ(Field(theSettings.hostName), c.stored[0]);
        // The record has no share fields of its own: the address travels in localIp, the folder in
        // workgroup, and the user and password in the ISP account fields.
        EXPECT_EQ(Field(theSettings.localIp), c.stored[1]);
        EXPECT_EQ(Field(theSettings.workgroup), c.stored[2]);
        EXPECT_EQ(Field(theSettings.ispUser), c.stored[3]);
        EXPECT_EQ(Field(theSettings.ispPassword), c.stored[4]);
        if (c.message == nullptr) {
            EXPECT_TRUE(w.boxes.shown.empty()) << w.LastMessage().toStdString();
            EXPECT_EQ(w.Template(), IDD_FINISH);
            EXPECT_EQ(theApp.m_nStep, step + 1);
            continue;
        }
        EXPECT_TRUE(w.boxes.OnlyWarning(QString::fromUtf8(c.message)));
        EXPECT_EQ(w.Template(), page.templateId);
        EXPECT_EQ(theApp.m_nStep, step);
        // A refusal leaves the boxes as typed, not as stored: three blanks for the computer are ""
        // in the record but still three blanks in the box.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.Text(IDC_SHARE_COMPUTER + i).toStdString(), typed[i]);
    }
}

// What the pretended appliance reported in these fields: a refused text leaves them so.
constexpr std::array<const char*, 5> kReported = {"kx20", "127.0.0.2", "", "", ""};

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareInput,
    ::testing::Values(
        ShareCase{"Accepted",
                  "pc1",
                  "192.168.1.5",
                  "backup",
                  "bob",
                  "pw",
                  nullptr,
                  {"pc1", "192.168.1.5", "backup", "bob", "pw"}},
        ShareCase{"BlanksOnlyNameStoredEmptyAndRefused",
                  "   ",
                  "192.168.1.5",
                  "backup",
                  "",
                  "",
                  kNameAndFolder,
                  {"", "192.168.1.5", "backup", "", ""}},
        ShareCase{"MissingFolderReportedBeforeABadAddress",
                  "pc1",
                  "192.168.1.300",
                  "",
                  "",
                  "",
                  kNameAndFolder,
                  {"pc1", "192.168.1.300", "", "", ""}},
        ShareCase{"ByteOutOfRangeRefused",
                  "pc1",
                  "192.168.1.300",
                  "backup",
                  "",
                  "",
                  kAddress,
                  {"pc1", "192.168.1.300", "backup", "", ""}},
        ShareCase{"AllOnesRefused",
                  "pc1",
                  "255.255.255.255",
                  "backup",
                  "",
                  "",
                  kAddress,
                  {"pc1", "255.255.255.255", "backup", "", ""}},
        ShareCase{"EmptyAddressRefused",
                  "pc1",
                  "",
                  "backup",
                  "",
                  "",
                  kAddress,
                  {"pc1", "", "backup", "", ""}},
        ShareCase{"TwoNumberFormAccepted",
                  "pc1",
                  "10.1",
                  "backup",
                  "",
                  "",
                  nullptr,
                  {"pc1", "10.1", "backup", "", ""}},
        ShareCase{"TrailingBlankKept",
                  "pc1",
                  "10.0.0.5 ",
                  "backup",
                  "",
                  "",
                  nullptr,
                  {"pc1", "10.0.0.5 ", "backup", "", ""}},
        // Leading blanks go, except in the password; trailing blanks stay everywhere.
        ShareCase{"LeadingBlanksRemovedButInThePassword",
                  "  pc1 ",
                  "  10.0.0.5",
                  "  share ",
                  "  bob ",
                  "  pw ",
                  nullptr,
                  {"pc1 ", "10.0.0.5", "share ", "bob ", "  pw "}},
        ShareCase{"NineteenCharactersFit",
                  "pc1",
                  "10.0.0.5",
                  "a-folder-of-19-char",
                  "",
                  "password-of-19-char",
                  nullptr,
                  {"pc1", "10.0.0.5", "a-folder-of-19-char", "", "password-of-19-char"}},
        // A text over the width is refused by name, and none of the five is written.
        ShareCase{"LongFolderRefusedByName", "pc1", "10.0.0.5", "a-folder-of-20-chars", "bob", "",
                  "The Sharing Folder Name is too long: at most 19 characters.", kReported},
        ShareCase{"LongPasswordRefusedByName", "pc1", "10.0.0.5", "backup", "bob",
                  "a-password-of-20-ch!", "The Password is too long: at most 19 characters.",
                  kReported}),
    [](const auto& info) { return std::string(info.param.name); });

// Back, Next and a return from the finish page must all show the texts again, whether or not they
// have been stored in the meantime.
TEST(SharePages, TheBoxesStartEmptyAndKeepTheirTextsAcrossBackAndTheFinishPage)
{
    for (const SharePage& page : kSharePages) {
        SCOPED_TRACE(page.templateId);
        ServiceWizard w;
        w.Choose(page.item);
        ASSERT_EQ(w.Template(), page.templateId);
        // Never filled from the record, which names a host and an address.
        for (int id = IDC_SHARE_COMPUTER; id <= IDC_SHARE_PASSWORD; ++id)
            EXPECT_EQ(w.Text(id), QString()) << id;
        // The blank before "secret" would be lost if the password were trimmed on its way to the
        // record or back to the box.
        const QString typed[] = {QStringLiteral("pc1"), QStringLiteral("10.0.0.5"),
                                 QStringLiteral("share"), QStringLiteral("bob"),
                                 QStringLiteral(" secret")};
        for (int i = 0; i < 5; ++i)
            w.Type(IDC_SHARE_COMPUTER + i, typed[i]);

        // Leaves before Next has run on this page, so the texts must survive without having been
        // stored.
        w.sheet->PressBack();
        ASSERT_EQ(w.Template(), IDD_SELECT);
        // Next alone, with no new click on a radio button, must lead to the same page, so the
        // selection is kept too.
        w.sheet->PressNext();
        ASSERT_EQ(w.Template(), page.templateId);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.Text(IDC_SHARE_COMPUTER + i), typed[i]);

        // This time the texts are accepted and stored, and the boxes must still show them on the
        // way back.
        w.sheet->PressNext();
        ASSERT_EQ(w.Template(), IDD_FINISH);
        w.sheet->PressBack();
        ASSERT_EQ(w.Template(), page.templateId);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.Text(IDC_SHARE_COMPUTER + i), typed[i]);
        EXPECT_TRUE(w.boxes.shown.empty());
    }
}

TEST(SharePages, TheJapaneseCodePageCountsBytesAndNamesTheBoxInJapanese)
{
    ScopedStringVariant japanese(1041);
    ServiceWizard w;
    w.Choose(1);
    ASSERT_EQ(w.Template(), IDD_BACKUP);
    // Ten two-byte characters are 20 bytes: one too many for the field.
    w.Type(IDC_SHARE_COMPUTER, QStringLiteral("パソコンパソコンパソ"));
    w.Type(IDC_SHARE_ADDRESS, QStringLiteral("10.0.0.5"));
    w.Type(IDC_SHARE_FOLDER, QStringLiteral("共有"));
    w.sheet->PressNext();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_TRUE(w.boxes.shown[0].text.contains(FieldNameText(w.Text(IDC_BACKUP_COMPUTER_LABEL))))
        << w.boxes.shown[0].text.toStdString();
    EXPECT_EQ(w.Template(), IDD_BACKUP);

    w.boxes.shown.clear();
    w.Type(IDC_SHARE_COMPUTER, QStringLiteral("パソコン"));
    w.sheet->PressNext();
    EXPECT_TRUE(w.boxes.shown.empty());
    EXPECT_EQ(w.Template(), IDD_FINISH);
    // CP932 bytes of the name.
    EXPECT_EQ(Field(theSettings.hostName), "\x83p\x83\\\x83R\x83\x93");
    EXPECT_EQ(Field(theSettings.workgroup), "\x8b\xa4\x97L");
}

} // namespace
