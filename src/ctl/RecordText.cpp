// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/RecordText.h"

#include "settings/CodePage.h"

std::string ToUtf8(std::string_view recordBytes)
{
    return FromCodePage(recordBytes, kCtlCodePage).toStdString();
}
