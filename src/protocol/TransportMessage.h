// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "protocol/TransportFailure.h"

// The message for a transport failure: its short text as the first line, then the cause the
// system gave (for a send: which destination, out of which interface, and why), then one line
// of advice.
std::string TransportMessage(const TransportFailure& failure);
