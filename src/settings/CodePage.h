// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 8-bit code-page text: conversion between Unicode text and the bytes of a code page, through
// iconv with names such as "CP1252", "CP932" or "CP950".

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The code page of texts exchanged in a string variant: "CP932" for 1041, "CP950" for 1028,
// "CP1252" for every other variant.
const char* CodePageForVariant(int variant);

// The bytes of `text` in `codePage`; nothing when a character has no byte form there (or the
// code page is unknown). Characters are converted whole, never split.
std::optional<std::string> ToCodePage(const QString& text, const char* codePage);

// The text of `bytes` in `codePage`. A byte or byte sequence that is not valid there reads as
// U+FFFD and conversion goes on after it; an unknown code page gives one U+FFFD per byte.
QString FromCodePage(std::string_view bytes, const char* codePage);
