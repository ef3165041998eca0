// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What will change on the appliance: the fields of a record about to be sent whose values
// differ from those of the record the appliance sent at the login. Passwords are told as
// changed, never shown. Each change carries both values twice: as the texts the review shows,
// in the language of the installed translators, and as values of the field's kind, for a
// rendering of their own (kx20ctl's JSON).

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <variant>
#include <vector>

#include "protocol/RecordFields.h"
#include "protocol/ServerSettings.h"

// A password: only whether one is there.
struct SecretValue {
    bool set = false;
    bool operator==(const SecretValue&) const = default;
};

// A field's value by its kind: nothing where the record reports none, an on/off setting, a
// number, a text (decoded from its code page) or a password.
using FieldValue = std::variant<std::monostate, bool, std::int32_t, QString, SecretValue>;

struct FieldChange {
    const RecordField* field = nullptr;
    QString page;   // the page that sets it for the operation sent; empty when none does
    QString label;  // what the page calls it; the field name when no page sets it
    QString before; // as the appliance has it, as the review shows it
    QString after;  // as it will be sent, as the review shows it
    FieldValue beforeValue;
    FieldValue afterValue;
    // False for a field the appliance does not report (the language: in a record received at
    // the login its bytes carry the login's result); `before` then says so, and the field is set
    // rather than changed.
    bool reported = true;
};

// In English; the review shows them translated (context "RecordChanges").
inline constexpr const char* kHiddenText = QT_TRANSLATE_NOOP("RecordChanges", "(hidden)");
inline constexpr const char* kChangedText = QT_TRANSLATE_NOOP("RecordChanges", "(changed)");
inline constexpr const char* kEmptyText = QT_TRANSLATE_NOOP("RecordChanges", "(empty)");
inline constexpr const char* kNotReportedText =
    QT_TRANSLATE_NOOP("RecordChanges", "(not reported)");

// The value of `field` in `record`, texts read in `codePage`. The language is reported only as
// a code page a language of the list has: in a record received at the login its bytes carry
// the login's result.
FieldValue ValueOf(const ServerSettings& record, const RecordField& field, const char* codePage);

// The value of `field` in `record` as the review shows it, translated, texts read in
// `codePage`. A password's own text: the caller hides it.
QString ValueText(const ServerSettings& record, const RecordField& field, const char* codePage);

// The changed fields, those the pages of the operation sent set first, in their order, then
// any other in record order. Texts are read in `codePage`.
std::vector<FieldChange> RecordChanges(const ServerSettings& before, const ServerSettings& after,
                                       const char* codePage);
