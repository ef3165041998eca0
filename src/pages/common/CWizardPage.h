// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pattern every wizard page follows: the side picture bound to IDC_SIDE_PICTURE,
// texts from the string table on every activation, the step label that follows the
// user's path, and the confirmation before the wizard is abandoned.

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pages/common/CSideImageButton.h"
#include "pages/common/PageSequences.h"
#include "platform/CPropertyPage.h"
#include "protocol/ServerSettings.h"
#include "resources/ResourceIds.h"
#include "settings/FieldInput.h"
#include "settings/PageStore.h"
#include "settings/RecordChecks.h"
#include "settings/SettingsProfile.h"

class CSetupApp;

// The captions of the pages' message boxes, in English; CaptionText gives them in the user's
// language.
inline constexpr const char* kSetupCaption = QT_TRANSLATE_NOOP("CWizardPage", "KX20 Setup");
inline constexpr const char* kServiceCaption = QT_TRANSLATE_NOOP("CWizardPage", "KX20 Service");

// The step text `text` with its digit replaced by `step`: the digit sits two characters
// before the first ASCII colon, or else directly before the full-width colon U+FF1A.
// A text with neither colon is returned unchanged.
QString BuildStepLabel(const QString& text, int step);

class CWizardPage : public CPropertyPage {
    Q_DECLARE_TR_FUNCTIONS(CWizardPage)

public:
    explicit CWizardPage(int templateId) : CPropertyPage(templateId) {}

    // kSetupCaption or kServiceCaption in the user's language.
    static QString CaptionText(const char* caption);

    // One edit box and the record field the page's store puts its text in.
    struct FieldBox {
        DlgItemId id;
        const char* field;
    };

protected:
    // Binds the side picture; pages with controls of their own extend it.
    void DoDataExchange(CDataExchange* pDX) override;
    // The base initialisation, then the side picture loads IDB_SIDE_PICTURE without a mask.
    bool OnInitDialog() override;

    // Sets each control's text from its string id.
    void SetTexts(std::initializer_list<std::pair<DlgItemId, int>> controlAndString);
    // Builds the step label from string `stringId` and the step counter into `controlId`.
    void SetStepLabel(DlgItemId controlId, int stringId);
    // IDS_CONFIRM_CANCEL in an OK/Cancel box without icon; true when the user pressed OK.
    bool ConfirmCancel(const char* caption);
    void SetWizardButtons(unsigned flags);

    // The moves of the Next and Back handlers, which return what these return (0: move). A move
    // by Next raises the step counter m_nStep by one and a move by Back lowers it by one, however
    // far it goes; the sheet's move then lands on `page`, named with SetActivePage as the page
    // one before it (Next) or one after it (Back) when it is not the neighbour.
    int NextTo(CommonPage::Index page);
    int NextTo(SetupPage::Index page);
    int NextTo(ServicePage::Index page);
    int BackTo(CommonPage::Index page);
    int BackTo(SetupPage::Index page);
    int BackTo(ServicePage::Index page);

    static CSetupApp& App();

    // Record text shown to the user and typed by the user: the record holds 8-bit text in the
    // code page of the string table in use.
    static const char* RecordCodePage();
    static QString RecordText(std::string_view bytes);
    // Shows a text field of the record in edit box `id`.
    template <std::size_t N> void ShowField(DlgItemId id, const char (&field)[N])
    {
        SetDlgItemText(id, RecordText(FieldText(field)));
    }
    // Limits edit box `id` to the characters a field of width N can hold with its NUL. A
    // masked box takes one more, so that a pasted password too long for the field is refused
    // at Next instead of being cut where nobody can see it.
    template <std::size_t N> void LimitToField(DlgItemId id, const char (&)[N])
    {
        LimitEditToField(id, N - 1);
    }
    void LimitEditToField(DlgItemId id, std::size_t maxChars);

    // What `boxes` hold, as a store takes it: each text with the name beside its box, and
    // whether the box masks it.
    BoxInputs ReadBoxes(std::span<const FieldBox> boxes) const;
    // Takes the record the store left into theSettings. On a problem its warning, when it has
    // one, is shown, the box of `boxes` that holds the problem's field gets the focus, and the
    // result is false.
    bool Stored(const StoreOutcome& outcome, std::span<const FieldBox> boxes = {});
    // The settings profile of --settings when it holds the fields of `operation` (0: setup).
    static const SettingsProfile* ProfileFor(std::int32_t operation);
    // Shows the profile's text of each field it names in that field's box.
    void ShowProfileFields(std::int32_t operation, std::span<const FieldBox> boxes);

    // A message with caption "Warning" and the exclamation icon; then edit box `focusId`, when
    // given, gets the focus with its text selected.
    void Warning(const QString& text, DlgItemId focusId = 0);

    CSideImageButton m_sideImage;

private:
    // Counts the step of a move by `direction` (+1 Next, -1 Back) that lands on page `target`;
    // `serviceMode` is the value of m_bServiceMode whose sequence names it, -1 for both.
    int MoveTo(int target, int direction, int serviceMode);
};
