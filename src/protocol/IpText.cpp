// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/IpText.h"

#include <arpa/inet.h>

// Null and empty text are turned away before inet_addr runs.
bool IsValidIpText(const char* text)
{
    return text != nullptr && text[0] != '\0' && inet_addr(text) != INADDR_NONE;
}
