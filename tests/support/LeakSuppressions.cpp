// SPDX-License-Identifier: GPL-3.0-or-later
// Leaks the leak checker of the sanitizer build does not report (read by its runtime; without
// the sanitizer nothing calls it). Built into every test binary, so no test needs an
// environment variable for it.

// The D-Bus library keeps allocations for the life of the process (the X11 platform).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
