// The file is opened for each line and shared for reading and writing, so other
// programs may read, copy or delete it between two lines.
#include "logfile/log_file.h"

#include "common/program_texts.h"
#include "common/unique_find.h"
#include "common/unique_handle.h"
#include "logfile/insert_line.h"
#include "logfile/timestamp.h"

namespace {

LocalDateTime CurrentLocalDateTime()
{
    // GetLocalTime drops nothing but the milliseconds, which the stamp never shows.
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// A file or a directory of that name both count.
bool PathExists(const Text& path)
{
    WIN32_FIND_DATAA found;
    return UniqueFind(path.c_str(), found).Found();
}

} // namespace

void PrependLogFileLine(const Text& text, const Text& path)
{
    PrependLogFileLine(text, path, [](HANDLE file, const Text& line) { return InsertTextLine(file, line); });
}

void PrependLogFileLine(const Text& text, const Text& path, const LineInserter& insert)
{
    if (!PathExists(path)) {
        UniqueHandle created(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return;
    insert(file.Get(), FormatDateTime(CurrentLocalDateTime()) + texts::kLogGap + text);
}
