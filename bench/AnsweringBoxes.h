// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stands in for the message box while a benchmark drives the wizard: answers every box with OK,
// counts them and notes the first one's text and time.

#include <QString>
#include <chrono>
#include <optional>

#include "platform/DialogConstants.h"
#include "platform/Services.h"

class AnsweringBoxes : public IMessageBoxService {
public:
    using Clock = std::chrono::steady_clock;

    AnsweringBoxes() { Services::SetMessageBox(this); }
    ~AnsweringBoxes() override { Services::SetMessageBox(nullptr); }
    AnsweringBoxes(const AnsweringBoxes&) = delete;
    AnsweringBoxes& operator=(const AnsweringBoxes&) = delete;

    int Show(QWidget*, const QString& text, const QString&, unsigned) override
    {
        if (shown++ == 0) {
            firstAt = Clock::now();
            first = text;
        }
        return IDOK;
    }

    int shown = 0;
    std::optional<Clock::time_point> firstAt;
    QString first;
};
