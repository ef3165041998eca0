// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PasswordRule.h"

#include <optional>
#include <string>

#include "settings/CodePage.h"

std::size_t RecordByteLength(const QString& text, const char* codePage)
{
    const std::optional<std::string> bytes = ToCodePage(text, codePage);
    // Bytes count, not characters: in code page 932, three two-byte characters already make six
    // bytes.
    return bytes ? bytes->size() : static_cast<std::size_t>(text.toUtf8().size());
}
