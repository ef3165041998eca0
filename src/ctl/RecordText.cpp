// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/RecordText.h"

#include "settings/CodePage.h"

namespace {

// Holds the code page ToUtf8 converts from; only the pointer is kept, so the name must outlive its
// use.
const char* g_codePage = "CP1252";

} // namespace

void SetCtlCodePage(const char* codePage)
{
    g_codePage = codePage;
}

const char* CtlCodePage()
{
    return g_codePage;
}

std::string ToUtf8(std::string_view recordBytes)
{
    return FromCodePage(recordBytes, g_codePage).toStdString();
}
