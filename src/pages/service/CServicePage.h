#pragma once

#include <cstdint>
#include <optional>

#include "pages/common/CWizardPage.h"

// Disk mirror or single-disk cleaning, and the three partition ratios, for operation 1.
// The answers live in the controls until Next writes them into the record.
class CServicePage : public CWizardPage {
public:
    CServicePage() : CWizardPage(IDD_DISK) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

    // A ratio box's text as a whole number of percent: white space skipped, an optional sign,
    // then decimal digits up to the first other character. Nothing when there is no digit or
    // the number leaves the 32-bit range.
    static std::optional<std::int32_t> ParseRatio(const QString& text);
    // The record's text of a ratio: "0." and the number, at least two digits wide.
    static std::string RatioText(std::int32_t percent);

private:
    // Each check box is usable only while the other is clear.
    void EnableDiskBoxes();
};
