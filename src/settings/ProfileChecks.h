// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pages' rules applied to the values of a settings profile (part of ParseProfile).

#include <optional>

#include "settings/SettingsProfile.h"

// The first value the pages would refuse, in the pages' order. Values are tested as the pages
// test what they stored, over a record that holds nothing else: a test of a field the profile
// does not name never counts, and a field stored only under a condition (the DHCP server on, a
// fixed Internet address) is tested unless the profile turns the condition off.
std::optional<ProfileProblem> CheckProfileValues(const SettingsProfile& profile);
