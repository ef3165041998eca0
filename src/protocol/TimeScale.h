// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The protocol's waits are fixed (5000 ms for discovery and results, 1000 ms for login and
// acknowledgements). Tests of time-outs shrink them through the test-only environment variable
// KX20_TEST_TIME_SCALE, a positive decimal factor such as 0.01. A normal run never sets it.

// The factor a text gives: a positive finite decimal number read in full, or 1 for anything
// else (no text, empty, zero, negative, trailing characters). Independent of the C locale.
double ParseTimeScale(const char* text);

// `ms` multiplied by `factor`, rounded to the nearest millisecond and kept within int. A
// positive wait never becomes shorter than 1 ms; zero and negative waits are returned as they are.
int ScaleTimeout(int ms, double factor);

// `ms` scaled by the factor of KX20_TEST_TIME_SCALE, which is read once, on the first call.
int ScaledTimeoutMs(int ms);
