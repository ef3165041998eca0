#pragma once

#include <cstdint>

// The credentials and the new-server flag sent when an appliance is chosen.
struct LoginBlock {
    char userName[50];
    char password[22];
    std::int32_t newServer; // 1: the appliance was listed as a new server
};
static_assert(sizeof(LoginBlock) == 76, "LoginBlock is 76 bytes on the wire");
