// SPDX-License-Identifier: GPL-3.0-or-later
// Structural checks of the dialog templates: every control inside its dialog and
// clear of its neighbours, unique ids named for that dialog, and one label for every field a
// screen reader has to name.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace {

// Content column of a wizard page, right of the step label and the side picture.
constexpr int kContentLeft = 106;
// An exclusive edge: a control at x = 106 may be up to 218 wide. On a page 330 wide this leaves a
// margin of 6.
constexpr int kContentRight = 324;
constexpr int kContentTop = 6;
// Leaves 6 below the column on a page 228 high, the same as kContentTop leaves above it.
constexpr int kContentBottom = 222;

// No template has these ids.
constexpr int kNoTemplate = 0;
constexpr int kNoSuchTemplate = 1000;

// Step label control of each wizard page, by dialog id.
const std::map<int, int> kStepLabelOfPage = {
    {IDD_WELCOME, IDC_WELCOME_STEP},   {IDD_SERVER_LIST, IDC_LIST_STEP},
    {IDD_HOST, IDC_HOST_STEP},         {IDD_LAN, IDC_LAN_STEP},
    {IDD_ISP, IDC_ISP_STEP},           {IDD_INTERNET, IDC_INET_STEP},
    {IDD_PASSWORD, IDC_PASSWORD_STEP}, {IDD_LANGUAGE, IDC_LANGUAGE_STEP},
    {IDD_SELECT, IDC_SELECT_STEP},     {IDD_DISK, IDC_DISK_STEP},
    {IDD_BACKUP, IDC_BACKUP_STEP},     {IDD_RESTORE, IDC_RESTORE_STEP},
    {IDD_UPDATE, IDC_UPDATE_STEP},     {IDD_FINISH, IDC_FINISH_STEP},
};

// Touching edges don't count as overlap: with x = 10 and cx = 20, a neighbour at x = 30 is clear,
// because 30 < 10 + 20 is false.
bool Overlap(const DlgControl& a, const DlgControl& b)
{
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// Shared edges are allowed here, so a control exactly as large as its frame is still contained.
bool Contains(const DlgControl& outer, const DlgControl& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

bool HasText(const DlgControl& c)
{
    return c.text != nullptr && c.text[0] != '\0';
}

// Controls that show no name of their own and are named by a label beside them.
bool NeedsLabel(const DlgControl& c)
{
    switch (c.kind) {
    case CtlKind::Edit:
    case CtlKind::ListBox:
    case CtlKind::ListView:
        return true;
    case CtlKind::RadioButton:
    case CtlKind::CheckBox:
        // A button with a text of its own is named by that text; one without depends on a label,
        // as a field does.
        return !HasText(c);
    default:
        return false;
    }
}

std::string Describe(const DlgControl& c)
{
    return "control " + std::to_string(c.id) + " at (" + std::to_string(c.x) + ", " +
           std::to_string(c.y) + ", " + std::to_string(c.cx) + " x " + std::to_string(c.cy) + ")";
}

} // namespace

TEST(DialogTemplates, ControlsFitWithoutOverlapAndEveryFieldHasOneLabel)
{
    ASSERT_EQ(AllDialogTemplates().size(), kStepLabelOfPage.size() + 1); // the pages and the login
    EXPECT_EQ(FindDialogTemplate(kNoTemplate), nullptr);
    EXPECT_EQ(FindDialogTemplate(kNoSuchTemplate), nullptr);

    for (const DlgTemplate* tmpl : AllDialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(tmpl->id));
        EXPECT_EQ(FindDialogTemplate(tmpl->id), tmpl);
        const auto& ctls = tmpl->controls;

        std::map<int, std::size_t> indexOf;
        for (std::size_t i = 0; i < ctls.size(); ++i) {
            const DlgControl& c = ctls[i];
            EXPECT_TRUE(c.cx > 0 && c.cy > 0 && c.x >= 0 && c.y >= 0 && c.x + c.cx <= tmpl->cx &&
                        c.y + c.cy <= tmpl->cy)
                << Describe(c) << " lies outside the dialog";
            // The names in the template are the dialog's own, so lookups by them pass.
            EXPECT_TRUE(c.id.BelongsTo(tmpl->id) && c.buddy.BelongsTo(tmpl->id))
                << Describe(c) << " carries a name of another dialog";
            if (c.id != -1) {
                EXPECT_TRUE(indexOf.emplace(c.id, i).second) << "id " << c.id << " used twice";
            }
        }

        // A group box comes first and frames whatever it overlaps; nothing else may touch.
        for (std::size_t i = 0; i < ctls.size(); ++i) {
            for (std::size_t j = i + 1; j < ctls.size(); ++j) {
                if (!Overlap(ctls[i], ctls[j]))
                    continue;
                const bool framed = ctls[i].kind == CtlKind::GroupBox && Contains(ctls[i], ctls[j]);
                EXPECT_TRUE(framed) << Describe(ctls[i]) << " overlaps " << Describe(ctls[j]);
            }
        }

        // A label comes right before the control it names, and names only such a control; one
        // that describes a control ("(Required)") describes one that has a label of its own.
        std::map<int, int> labelsOf;
        for (std::size_t i = 0; i < ctls.size(); ++i) {
            const DlgControl& c = ctls[i];
            if (c.buddy == 0)
                continue;
            EXPECT_EQ(c.kind, CtlKind::Static) << Describe(c) << " is not a label but has a buddy";
            const auto target = indexOf.find(c.buddy);
            if (target == indexOf.end()) {
                ADD_FAILURE() << "label " << c.id << " names missing control " << c.buddy;
                continue;
            }
            if (c.style & CS_DESCRIBES) {
                EXPECT_TRUE(NeedsLabel(ctls[target->second]))
                    << "label " << c.id << " describes " << Describe(ctls[target->second]);
                continue;
            }
            EXPECT_TRUE(NeedsLabel(ctls[target->second]))
                << "label " << c.id << " names " << Describe(ctls[target->second]);
            EXPECT_EQ(target->second, i + 1)
                << "label " << c.id << " is not right before " << c.buddy;
            ++labelsOf[c.buddy];
        }
        for (const DlgControl& c : ctls) {
            if (NeedsLabel(c)) {
                EXPECT_EQ(labelsOf[c.id], 1) << Describe(c) << " needs exactly one label";
            }
        }
    }
}

TEST(DialogTemplates, EveryPageHasItsStepLabelSidePictureAndContentColumn)
{
    for (const auto& [pageId, stepLabelId] : kStepLabelOfPage) {
        SCOPED_TRACE("page " + std::to_string(pageId));
        const DlgTemplate* tmpl = FindDialogTemplate(pageId);
        // Fatal, since everything below reads the template; a missing page therefore ends the test
        // for the pages after it as well.
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->cx, 330);
        EXPECT_EQ(tmpl->cy, 228);

        // These flags catch a control that is absent, which the loop alone would pass over in
        // silence.
        bool picture = false;
        bool stepLabel = false;
        for (const DlgControl& c : tmpl->controls) {
            if (c.id == IDC_SIDE_PICTURE) {
                picture = true;
                EXPECT_EQ(c.kind, CtlKind::OwnerDraw);
                // The right edge is 1 + 97 = 98, clear of the content column at 106. Comparing
                // tuples checks position and size in one step.
                EXPECT_EQ(std::make_tuple(c.x, c.y, c.cx, c.cy), std::make_tuple(1, 50, 97, 171));
                // The whole style must match, so an extra flag fails here, whereas the step label
                // below is tested for the bold bit alone.
                EXPECT_EQ(c.style, std::uint32_t{CS_DISABLED | CS_NOTABSTOP});
            } else if (c.id == stepLabelId) {
                stepLabel = true;
                EXPECT_EQ(c.kind, CtlKind::Static);
                // Ends at 6 + 40 = 46, above the side picture's top at 50, and at the same right
                // edge, 4 + 94 = 98.
                EXPECT_EQ(std::make_tuple(c.x, c.y, c.cx, c.cy), std::make_tuple(4, 6, 94, 40));
                EXPECT_TRUE(c.style & CS_BOLD);
                EXPECT_TRUE(HasText(c));
            } else {
                // Another page's step label used by mistake also lands here and fails, as its x of
                // 4 lies left of the column. The login dialog is not in the map, so it isn't held
                // to this column.
                EXPECT_TRUE(c.x >= kContentLeft && c.x + c.cx <= kContentRight &&
                            c.y >= kContentTop && c.y + c.cy <= kContentBottom)
                    << Describe(c) << " leaves the content column";
            }
        }
        EXPECT_TRUE(picture) << "no side picture";
        EXPECT_TRUE(stepLabel) << "no step label " << stepLabelId;
    }
}
