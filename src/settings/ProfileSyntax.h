// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The JSON text of a settings profile read as a document, before its fields are: refused when
// it is not JSON, holds a number too large for any value, spells a key with an escape, names a
// key twice in one object or nests deeper than a profile does. Every refusal says where (line
// and column) and which field, and quotes nothing of the text, which may hold a password.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SettingsProfile.h"

struct TextPosition {
    int line = 0;   // from 1; 0 when not known
    int column = 0; // from 1, in characters
};

struct ProfileDocument {
    nlohmann::ordered_json json;
    TextPosition start;                            // the first character of the top value
    std::map<std::string, TextPosition> keys;      // the opening quotes of the top keys
    std::map<std::string, TextPosition> fieldKeys; // and of the keys inside "fields"

    // Where the key is, else where the object it belongs in begins.
    TextPosition Key(const std::string& key) const;
    TextPosition FieldKey(const std::string& name) const;
};

// The document of `text`; nothing, and `problem`, when the text cannot be a profile.
std::optional<ProfileDocument> ReadProfileDocument(std::string_view text, ProfileProblem& problem);

// The line and column of the character at `offset` (its UTF-8 bytes counted as one).
TextPosition PositionOf(std::string_view text, std::size_t offset);
