// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "protocol/LeInt32.h"

// The credentials and the new-server flag sent when an appliance is chosen. The record is
// its own wire image: 76 bytes, no padding.
struct LoginBlock {
    char userName[50];
    char password[22];
    LeInt32 newServer; // 1: the appliance was listed as a new server
};
static_assert(sizeof(LoginBlock) == 76, "LoginBlock is 76 bytes on the wire");
static_assert(offsetof(LoginBlock, password) == 50 && offsetof(LoginBlock, newServer) == 72);
