// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Next on each setup page writes into the record and tests, in the page's order. The
// check boxes of the local network, ISP and Internet address pages store their flags when
// clicked; Next reads them from the record.

#include "settings/PageStore.h"
#include "settings/SettingsProfile.h"

// Host information: the setup operation, set first also when the page then stays; computer
// name, description, workgroup and domain; the names are required.
StoreOutcome StoreHostInformation(const BoxInputs& boxes, const ServerSettings& record,
                                  const char* codePage);
// Local network: address, mask and gateway, and while the DHCP server is on its range and
// lease time (stored as typed, never tested); with it off those fields keep what they held.
StoreOutcome StoreLocalNetwork(const BoxInputs& boxes, const ServerSettings& record,
                               const char* codePage);
// ISP dial-up: telephone number, account and password, only while dial-up is on: the disabled
// boxes keep the record's own texts, which the user cannot edit. Nothing is tested.
StoreOutcome StoreIspDialUp(const BoxInputs& boxes, const ServerSettings& record,
                            const char* codePage);
// Internet address: the DNS servers, and with a fixed address its address, mask and gateway.
StoreOutcome StoreInternetAddress(const BoxInputs& boxes, const ServerSettings& record,
                                  const char* codePage);
// The administrator password, exactly as typed, when the confirmation matches it; a mismatch
// stays on the page without a warning. (The page enables Next only for a password of
// kMinAdminPasswordBytes or more.)
StoreOutcome StoreAdminPassword(const BoxInput& password, const QString& confirm,
                                const ServerSettings& record, const char* codePage);
// The language at list position `position`: its code page and administration path. A
// position outside the list stores English.
StoreOutcome StoreLanguage(int position, const ServerSettings& record);

// The list position the language page comes up with: the language a setup profile names,
// else `otherwise`.
int LanguageShown(const SettingsProfile* profile, int otherwise);
