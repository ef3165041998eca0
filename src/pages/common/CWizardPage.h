#pragma once

// The pattern every wizard page follows: the side picture bound to control 1005,
// texts from the string table on every activation, the step label that follows the
// user's path, and the confirmation before the wizard is abandoned.

#include <initializer_list>
#include <utility>

#include "pages/common/CSideImageButton.h"
#include "platform/CPropertyPage.h"

class CSetupApp;

inline constexpr const char* kSetupCaption = "KX20 Setup";
inline constexpr const char* kServiceCaption = "KX20 Service";

// The step text `text` with its digit replaced by `step`: the digit sits two characters
// before the first ASCII colon, or else directly before the full-width colon U+FF1A.
// A text with neither colon is returned unchanged.
QString BuildStepLabel(const QString& text, int step);

class CWizardPage : public CPropertyPage {
public:
    explicit CWizardPage(int templateId) : CPropertyPage(templateId) {}

protected:
    // Binds the side picture; pages with controls of their own extend it.
    void DoDataExchange(CDataExchange* pDX) override;
    // The base initialisation, then the side picture loads bitmap 129 without a mask.
    bool OnInitDialog() override;

    // Sets each control's text from its string id.
    void SetTexts(std::initializer_list<std::pair<int, int>> controlAndString);
    // Builds the step label from string `stringId` and the step counter into `controlId`.
    void SetStepLabel(int controlId, int stringId);
    // String 3 in an OK/Cancel box without icon; true when the user pressed OK.
    bool ConfirmCancel(const char* caption);
    void SetWizardButtons(unsigned flags);
    // Makes `index` the page the ordinary move starts from.
    void SetActivePage(int index);

    static CSetupApp& App();

    CSideImageButton m_sideImage;
};
