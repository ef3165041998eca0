// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Services the pages use that a test can replace: message boxes, the open-file
// dialog, the busy cursor, opening a URL and the string table. Each is one small
// interface; the real ones use Qt. Tests install answering fakes with Set*().

#include <QString>
#include <QUrl>
#include <optional>

class QWidget;
class CStringTable;

// Message box types, combined with '|': one button set, at most one icon, and the default
// button (the first unless MB_DEFBUTTON2 names the second).
enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNOCANCEL = 0x0003,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_DEFBUTTON2 = 0x0100,
    MB_BUTTONMASK = 0x000F,
    MB_ICONMASK = 0x00F0,
    MB_DEFMASK = 0x0F00,
};

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    // Shows a modal box owned by `owner`; returns IDOK, IDYES, IDNO or IDCANCEL.
    virtual int Show(QWidget* owner, const QString& text, const QString& caption,
                     unsigned type) = 0;
};

class IFileDialogService {
public:
    virtual ~IFileDialogService() = default;
    // A modal open-file dialog. `filter` is in the "Text (*.a) |*.a|All (*.*) |*.*||" form;
    // `defaultExt` is appended to a typed name without extension. Returns the chosen full
    // path, or nothing when the user cancelled.
    virtual std::optional<QString> GetOpenFileName(QWidget* owner, const QString& filter,
                                                   const QString& defaultExt) = 0;
    // A modal save-file dialog that starts on `suggestedName` and asks before it replaces a
    // file; the chosen full path, or nothing when the user cancelled.
    virtual std::optional<QString> GetSaveFileName(QWidget* owner, const QString& filter,
                                                   const QString& defaultExt,
                                                   const QString& suggestedName) = 0;
};

class IBusyCursorService {
public:
    virtual ~IBusyCursorService() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

class IUrlService {
public:
    virtual ~IUrlService() = default;
    // Opens the URL in the user's browser; false when nothing could open it (the real one asks
    // xdg-open, found on PATH, and reads its exit status).
    virtual bool Open(const QUrl& url) = 0;
};

class IStringService {
public:
    virtual ~IStringService() = default;
    // The text of string resource `id` in the variant in use; empty when absent.
    virtual QString Load(int id) const = 0;
    // The variant in use (1028, 1031, 1040, 1041 or 1033).
    virtual int Variant() const = 0;
};

namespace Services {
IMessageBoxService& MessageBox();
IFileDialogService& FileDialog();
IBusyCursorService& BusyCursor();
IUrlService& Url();
IStringService& Strings();

// Replace a service; nullptr restores the real one. The caller keeps ownership.
void SetMessageBox(IMessageBoxService* service);
void SetFileDialog(IFileDialogService* service);
void SetBusyCursor(IBusyCursorService* service);
void SetUrl(IUrlService* service);
void SetStrings(IStringService* service);

// Chooses the string table of the real string service: a variant id (1028, 1031, 1040,
// 1041, 1033), and with it the translations of the texts outside the tables (CTranslations).
// Returns false when the variant does not exist. Choose before the windows are made.
bool SelectStringVariant(int variantId);
} // namespace Services

// Converts a filter of the "Text (*.a;*.b) |*.a;*.b|...||" form into Qt's
// "Text (*.a *.b);;..." form.
QString ConvertFileFilter(const QString& filter);

// Scoped busy cursor through the service.
class CWaitCursor {
public:
    CWaitCursor() { Services::BusyCursor().Begin(); }
    ~CWaitCursor() { Services::BusyCursor().End(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
