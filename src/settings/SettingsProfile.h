// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Settings profiles: the named record fields that the pages of one operation write, saved as
// JSON from a record about to be sent and read back to fill the pages of another run (or to
// set up an appliance from a script). The file:
//
//   {"version": 1, "mode": "setup", "fields": {"hostName": "nas", "dhcpFlag": true, ...}}
//   {"version": 1, "mode": "service", "fields": {"operation": 2, "hostName": "pc", ...}}
//
// Field names are the record's own. Texts are JSON strings (Unicode), held in the record in
// its code page; flags are true or false; language and operation are whole numbers. A service
// profile names its operation (1 to 5) and holds the fields of that operation only; a setup
// profile holds setup fields. Passwords are written only when asked for.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/RecordFields.h"
#include "protocol/ServerSettings.h"

inline constexpr int kProfileVersion = 1;

enum class ProfileMode { Setup, Service };

struct ProfileDocument;

struct ProfileValue {
    const RecordField* field = nullptr;
    std::string bytes;       // a text in the record's code page, stored as the page stores it
    bool flag = false;       // a flag
    std::int32_t number = 0; // language
};

struct SettingsProfile {
    ProfileMode mode = ProfileMode::Setup;
    std::int32_t operation = kOpSetup; // whose fields `values` are (0 for setup)
    std::vector<ProfileValue> values;  // in the order of FieldsOfOperation

    const ProfileValue* Find(std::string_view field) const;
};

// Why a profile was refused: the field concerned and the message, in the words the pages use
// where a page would refuse the value, and where in the file. A key that is no name of this
// program is not named: it is the file's content, and a mistyped file may hold a password
// there.
struct ProfileProblem {
    std::string field; // empty when the file as a whole is wrong, or the key is unknown
    QString message;
    int line = 0; // from 1; 0 when not known (a text not read from a file)
    int column = 0;

    // "field: message", without the message's trailing line break and blanks.
    QString Text() const;
    // "FILE, line L, column C: field: message" (without line and column when not known).
    QString TextIn(const QString& file) const;
};

struct ParsedProfile {
    std::optional<SettingsProfile> profile;
    ProfileProblem problem; // when there is no profile
};

// Reads a profile, converting its texts to `codePage`. Refused: text that is not JSON or not
// as a profile is written (see ProfileSyntax.h), an unknown key or field, a field the mode or
// operation does not use, a value of the wrong type, and a value the pages would refuse (too long,
// not in the code page, an address the address rule refuses, an empty required text, a short
// administrator password, a language the language page does not list, partition ratios that do not
// add up).
ParsedProfile ParseProfile(std::string_view json, const char* codePage);

// The same for a document already read by ReadProfileDocument (ProfileSyntax.h).
ParsedProfile ParseProfileDocument(const ProfileDocument& read, const char* codePage);

// The message about a field name that is no field of the record, with the field it may have
// meant when only the letter case differs.
QString UnknownFieldText(std::string_view name);

// The profile of a record about to be sent in `mode`: every field the pages of its operation
// write, the passwords only when `withSecrets` (an empty administrator password never: it
// stands for the one the appliance keeps). A text whose bytes are no text in `codePage`
// cannot be written: it is left out and named in `left`.
struct RecordProfile {
    SettingsProfile profile;
    std::vector<std::string> left;
};
RecordProfile ProfileOfRecord(const ServerSettings& record, ProfileMode mode, bool withSecrets,
                              const char* codePage);
// True when the record holds a password that ProfileOfRecord would write when asked.
bool HoldsSecrets(const ServerSettings& record, ProfileMode mode);

// The profile as JSON (two-space indent, a line break at the end).
std::string ProfileJson(const SettingsProfile& profile, const char* codePage);

// Writes a setup profile's values into `record`. A field that already holds its value is not
// touched, so a record and the profile saved from it give the same bytes. The administrator
// password is written for a new appliance only: a configured one keeps its own.
void ApplyProfile(const SettingsProfile& profile, ServerSettings& record, bool newAppliance);
