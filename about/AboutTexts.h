#pragma once
// The texts the About window computes: its caption line and the legal warning.
#include "ProgramVersion.h"

#include <string>

// "<product>, Version: 01.00.31   Buildt: <date>": each version number with at least two
// digits, the date cut to its first 10 characters.
std::wstring AboutCaptionLine(const std::wstring& product, const ProgramVersion& version,
                              const std::wstring& dateText);

// The caption line for the executable of this process: its version resource (0.0.0 when
// it has none) and its file date.
std::wstring ExecutableCaptionLine(const std::wstring& product);

// The legal warning: language 1 German, 2 English, any other value empty.
std::wstring WarningText(long language);
