// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The disk page of a disk service (operation 1): what its boxes show on arrival and what Next
// writes into the record and tests.

#include <QString>
#include <cstddef>

#include "settings/PageStore.h"
#include "settings/PartitionRatios.h"
#include "settings/SettingsProfile.h"

// The check boxes on arrival: a flag the record holds (an earlier Next stored it, or a
// settings profile gives it) checks its box and clears the other, so the two choices never
// both reach the appliance; with neither flag set the boxes keep their state.
enum class DiskChoice { Kept, Mirror, Clean };

struct DiskShown {
    DiskChoice choice = DiskChoice::Kept;
    // The ratio boxes' texts, in the order of kRatioBoxes: a profile's ratio, else the box's
    // default (ratios typed on an earlier visit give way to them).
    QString ratios[std::size(kRatioBoxes)];
};
DiskShown ShowDiskService(const ServerSettings& record, const SettingsProfile* profile);

// Next: the operation and both flags are stored first, also when the page then stays. Every
// non-empty ratio box (`ratios`, by the field of its ratio; one left out counts as empty)
// must hold a whole number before any ratio is stored; an empty box stores the empty text
// and counts as 0, and the three must add up to a sum the appliance takes.
StoreOutcome StoreDiskService(bool mirror, bool clean, const BoxInputs& ratios,
                              const ServerSettings& record);
