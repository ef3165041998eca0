// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's reading of received record text: the first input byte picks the code page of a
// string variant, the rest is a record from the appliance. Each text field is converted for
// display as the pages show it, then stored back as Next stores an unchanged box. A text that
// was read without a replacement character, from a field that holds its NUL, must convert back
// and fit its field; a stored text never exceeds its field.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzCodePage.h"
#include "protocol/RecordFields.h"
#include "protocol/ServerSettings.h"
#include "settings/CodePage.h"
#include "settings/FieldInput.h"

namespace {

void ShowAndStore(const ServerSettings& record, const RecordField& field, const char* codePage)
{
    const std::string_view bytes = TextOf(record, field);
    const std::size_t room = field.width - 1;
    const QString shown = FromCodePage(bytes, codePage);
    const FieldBytes stored =
        ConvertForField(shown, QStringLiteral("Field"), room, codePage, Echo::Secret);
    if (!stored.problem.isEmpty()) {
        if (bytes.size() < field.width && !shown.contains(QChar::ReplacementCharacter))
            std::abort(); // an unchanged box would refuse Next
        return;
    }
    if (stored.bytes.size() > room)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* codePage = FuzzCodePage(data[0]);
    ServerSettings r{};
    std::memcpy(&r, data + 1, std::min(size - 1, sizeof r));
    for (const RecordField& field : RecordFields()) {
        if (field.type != FieldType::Number)
            ShowAndStore(r, field, codePage);
    }
    return 0;
}
