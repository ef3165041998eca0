// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answering fakes for the replaceable services, and a bounded helper that answers a
// real modal box.

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"

struct ShownMessage {
    QString text;
    QString caption;
    unsigned type;
};

// The caption of the pages' warnings in the language of the texts in use.
QString WarningCaption();

// Records every message box and answers with the next queued answer (IDOK by default).
class FakeMessageBox : public IMessageBoxService {
public:
    FakeMessageBox() { Services::SetMessageBox(this); }
    ~FakeMessageBox() override { Services::SetMessageBox(nullptr); }
    FakeMessageBox(const FakeMessageBox&) = delete;
    FakeMessageBox& operator=(const FakeMessageBox&) = delete;

    int Show(QWidget* owner, const QString& text, const QString& caption, unsigned type) override;

    // Success when exactly one box was shown and it is the warning `text` (caption
    // WarningCaption(), exclamation icon); otherwise says what was shown.
    ::testing::AssertionResult OnlyWarning(const QString& text) const;

    std::vector<ShownMessage> shown;
    std::vector<int> answers; // consumed front first
    // Called as each box is shown, before it is answered.
    std::function<void(const ShownMessage&)> onShow;
};

struct FileDialogCall {
    QString filter;
    QString defaultExt;
};

// Records every open-file and save-file dialog and answers with the next queued path of its
// kind (cancel when none).
class FakeFileDialog : public IFileDialogService {
public:
    FakeFileDialog() { Services::SetFileDialog(this); }
    ~FakeFileDialog() override { Services::SetFileDialog(nullptr); }
    FakeFileDialog(const FakeFileDialog&) = delete;
    FakeFileDialog& operator=(const FakeFileDialog&) = delete;

    std::optional<QString> GetOpenFileName(QWidget*, const QString& filter,
                                           const QString& defaultExt) override;
    std::optional<QString> GetSaveFileName(QWidget*, const QString& filter,
                                           const QString& defaultExt,
                                           const QString& suggestedName) override;

    std::vector<FileDialogCall> calls;
    std::vector<std::optional<QString>> answers;
    std::vector<QString> saveSuggestions; // the name each save dialog started on
    std::vector<std::optional<QString>> saveAnswers;
};

// Uses a chosen string table variant for as long as it lives.
class ScopedStringVariant {
public:
    explicit ScopedStringVariant(int variant);
    ~ScopedStringVariant();
    ScopedStringVariant(const ScopedStringVariant&) = delete;
    ScopedStringVariant& operator=(const ScopedStringVariant&) = delete;
};

// Polls every 10 ms for the active modal widget and hands it to `answer` until that returns
// true (it was the box wanted); gives up after `timeoutMs`. Returns at once; the answer runs
// from the event loop of the modal box.
void AnswerNextModal(const std::function<bool(QWidget*)>& answer, int timeoutMs = 3000);

// Makes `modal` the active window, as the user's click into it does, and waits up to
// `timeoutMs` for it: focus events reach only the active window, and under load the window
// system can report its owner's activation after the modal's.
bool ActivateModal(QWidget* modal, int timeoutMs = 2000);

// Answers the next login dialog that opens within `timeoutMs`: with these texts and OK (once
// the password box had the focus, as the dialog requires), or with Cancel when `user` is
// none; `seen` gets what its fields held when it appeared. It is never left open. Returns at
// once.
void AnswerLoginDialog(std::optional<std::string> user, std::string password = {},
                       QStringList* seen = nullptr, int timeoutMs = 3000);
