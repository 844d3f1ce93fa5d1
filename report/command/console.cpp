// WriteConsoleW reaches only a real console; anything else gets bytes.
#include "report/command/console.h"

#include <windows.h>

// Whether GetConsoleMode succeeds picks the route: UTF-16 for a console, converted bytes for a
// file or pipe.
void Say(Stream stream, const std::wstring& text)
{
    const HANDLE handle = GetStdHandle(stream == Stream::kOut ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    // Empty text stops here because WideCharToMultiByte fails on a length of zero.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty())
        return;
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const int length = static_cast<int>(text.size());
    // This call just measures; given an explicit length, it counts no terminating null, so none
    // reaches the file.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, &ansi[0], bytes, nullptr, nullptr);
    WriteFile(handle, ansi.data(), static_cast<DWORD>(ansi.size()), &written, nullptr);
}

std::wstring SystemMessage(unsigned long error)
{
    wchar_t* words = nullptr;
    // The system allocates the buffer and stores its address in words, hence the cast; inserts are
    // ignored as no arguments are passed.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    // Copied before the buffer is freed; a code without a message, say 99999, becomes "错误 99999".
    std::wstring message = length > 0 ? std::wstring(words, length) : L"错误 " + std::to_wstring(error);
    LocalFree(words);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

bool HasOwnConsole()
{
    // Two slots suffice: with three processes attached the call returns 3, still not 1.
    DWORD processes[2];
    DWORD mode = 0;
    // Keys can only be waited for where the input is the console itself.
    return GetConsoleProcessList(processes, 2) == 1 && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
}

void WaitForKey()
{
    Say(Stream::kError, L"按任意键关闭\n");
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Drops keys typed earlier, which would otherwise end the wait at once.
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read = 0;
    // Key releases, mouse and focus events are read and passed over; a failed read ends the wait.
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1)
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            return;
}
