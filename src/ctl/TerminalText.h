// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text for the terminal: what appliances send (host names, descriptions, versions, record
// texts) is shown, never obeyed. A control character would otherwise move the cursor, change
// colours or the window's title, or start a line that looks like one of ours.

#include <cstddef>
#include <string>
#include <string_view>

// `utf8` with every control character as a visible escape: \r, \n, \t and \xHH for the C0
// controls and DEL, \u00HH for the C1 controls, \uHHHH for the line and paragraph separators
// and the characters that reorder text. A byte sequence that is not UTF-8 reads as U+FFFD.
// Text already passed through it comes out the same.
std::string TerminalText(std::string_view utf8);

// TerminalText on each line of `text`, its line breaks kept: for a message of our own that
// holds a record's texts.
std::string TerminalLines(std::string_view text);

// The columns `utf8` takes on a terminal: East Asian wide characters two, combining marks
// none, any other character one.
std::size_t TerminalWidth(std::string_view utf8);
