// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form test of an address typed by the user: true when the text is not empty and the
// sockets library's inet_addr reads it without giving its error value. So the classic
// numbers-and-dots notation is accepted (one to four parts, decimal, octal or hex, white space
// ending it), and 255.255.255.255 in any notation is refused: it equals the error value.
// There is no test of address class, mask shape or relation between fields.
bool IsValidIpText(const char* text);
