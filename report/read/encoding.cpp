// Lengths are given, not NUL-terminated: a text may hold a NUL of its own.
#include "report/read/encoding.h"

#include <windows.h>

namespace {

std::wstring Wide(UINT codePage, const Text& text)
{
    // A length of 0 is an error to the conversion call, so empty text never reaches it.
    if (text.empty())
        return std::wstring();
    // With no output buffer the call only counts the UTF-16 units needed; the second call fills
    // exactly that many, with no terminator among them.
    const int wide = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring unicode(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &unicode[0], wide);
    return unicode;
}

} // namespace

std::string Utf8Of(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    // The count is in bytes, not characters: 秒 is one UTF-16 unit but three bytes here. For UTF-8
    // the last two arguments must be null.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

std::string Utf8Of(const Text& text)
{
    // Fixed at 936, so a log reads the same whatever the machine's own code page; WideOf follows
    // the machine's instead.
    return Utf8Of(Wide(936, text));
}

std::string Utf8Stamp(int64_t seconds)
{
    return Utf8Of(FormatDateTime(DateTimeOfSeconds(seconds)));
}

std::wstring WideOf(const Text& text)
{
    return Wide(CP_ACP, text);
}

std::wstring WideOfUtf8(const std::string& text)
{
    return Wide(CP_UTF8, text);
}
