// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What will change on the appliance: the fields of a record about to be sent whose values
// differ from those of the record the appliance sent at the login. Passwords are told as
// changed, never shown. The texts are in the language of the installed translators.

#include <QString>
#include <QtGlobal>
#include <vector>

#include "protocol/RecordFields.h"
#include "protocol/ServerSettings.h"

struct FieldChange {
    const RecordField* field = nullptr;
    QString page;   // the page that sets it for the operation sent; empty when none does
    QString label;  // what the page calls it; the field name when no page sets it
    QString before; // as the appliance has it
    QString after;  // as it will be sent
};

// In English; the review shows them translated (context "RecordChanges").
inline constexpr const char* kHiddenText = QT_TRANSLATE_NOOP("RecordChanges", "(hidden)");
inline constexpr const char* kChangedText = QT_TRANSLATE_NOOP("RecordChanges", "(changed)");
inline constexpr const char* kEmptyText = QT_TRANSLATE_NOOP("RecordChanges", "(empty)");

// The changed fields, those the pages of the operation sent set first, in their order, then
// any other in record order. Texts are read in `codePage`.
std::vector<FieldChange> RecordChanges(const ServerSettings& before, const ServerSettings& after,
                                       const char* codePage);
