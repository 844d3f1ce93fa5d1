// The report's texts between their encodings: log text in code page 936,
// paths and names in UTF-16, the page and the export in UTF-8. Windows' own
// conversions, so this is the one Win32 piece of making a page's text.
#pragma once

#include <cstdint>
#include <string>

#include "common/text.h"
#include "logfile/timestamp.h"

// Code page 936 text (from a log) as UTF-8.
std::string Utf8Of(const Text& text);
// A time as the log writes its stamp, in UTF-8: the one form of a stamp on the page, in the findings and on the console.
std::string Utf8Stamp(int64_t seconds);
// UTF-16 text (a path, a line's name) as UTF-8.
std::string Utf8Of(const std::wstring& text);
// Text of the ANSI code page as UTF-16.
std::wstring WideOf(const Text& text);
// UTF-8 text (a page's words) as UTF-16.
std::wstring WideOfUtf8(const std::string& text);
