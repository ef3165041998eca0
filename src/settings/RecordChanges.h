// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What will change on the appliance: the fields of a record about to be sent whose values
// differ from those of the record the appliance sent at the login. Passwords are told as
// changed, never shown.

#include <QString>
#include <vector>

#include "protocol/RecordFields.h"
#include "protocol/ServerSettings.h"

struct FieldChange {
    const RecordField* field = nullptr;
    QString page;   // the page that sets it for the operation sent; empty when none does
    QString label;  // what the page calls it; the field name when no page sets it
    QString before; // as the appliance has it
    QString after;  // as it will be sent
    // False for a field the appliance does not report (the language: in a record received at
    // the login its bytes carry the login's result); `before` then says so, and the field is set
    // rather than changed.
    bool reported = true;
};

inline constexpr const char* kHiddenText = "(hidden)";
inline constexpr const char* kChangedText = "(changed)";
inline constexpr const char* kEmptyText = "(empty)";

// The changed fields, those the pages of the operation sent set first, in their order, then
// any other in record order. Texts are read in `codePage`.
std::vector<FieldChange> RecordChanges(const ServerSettings& before, const ServerSettings& after,
                                       const char* codePage);
