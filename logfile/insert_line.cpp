// The newest-first format moves every byte behind the insertion point. The
// room is claimed before anything moves, so a full disk fails while the file is
// still untouched; a later failure copies the moved bytes back.
#include "logfile/insert_line.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Puts back bytes [from, oldLength) that were already moved up by shift, then
// drops the room that was claimed. Copies front to back: the destination lies below the source.
void RestoreMoved(FileAccess& file, int64_t from, int64_t oldLength, int64_t shift, char* buffer, int64_t step)
{
    for (int64_t at = from; at < oldLength;) {
        DWORD count = static_cast<DWORD>(std::min(oldLength - at, step));
        if (!file.ReadAt(at + shift, buffer, count) || !file.WriteAt(at, buffer, count))
            return;
        at += count;
    }
    file.Truncate(oldLength);
}

} // namespace

bool InsertTextLine(FileAccess& file, const Text& text, size_t stepSize)
{
    const Text data = text + "\r\n";
    const int64_t n = static_cast<int64_t>(data.size());
    int64_t p = 0, length = 0;
    if (!file.Position(p) || !file.Length(length))
        return false;

    // No larger than what there is to move; a buffer that cannot be had loses the line, not the file.
    const int64_t step = std::max<int64_t>(1, std::min<int64_t>(static_cast<int64_t>(stepSize), length - p));
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[step]);
    if (!buffer)
        return false;

    // Real bytes, not a bare length: extending a file can leave it sparse, and
    // only a write makes the file system find the room now.
    const Text room(data.size(), '\0');
    if (!file.WriteAt(length, room.data(), static_cast<DWORD>(n))) {
        file.Truncate(length);
        file.Seek(p);
        return false;
    }

    // Any failure from here on puts back what moved, wherever the move stood.
    int64_t moved = length; // [moved, length) now also stands n bytes further on
    bool ok = true;
    while (ok && moved > p) {
        DWORD count = static_cast<DWORD>(std::min(moved - p, step));
        int64_t source = moved - count;
        if (!file.ReadAt(source, buffer.get(), count)) {
            ok = false;
        } else if (!file.WriteAt(source + n, buffer.get(), count)) {
            // A part-written block may have reached its own source bytes; the buffer still holds them.
            file.WriteAt(source, buffer.get(), count);
            ok = false;
        } else {
            moved = source;
        }
    }
    if (ok && file.WriteAt(p, data.data(), static_cast<DWORD>(n)))
        return true;
    RestoreMoved(file, moved, length, n, buffer.get(), step);
    file.Seek(p);
    return false;
}

bool InsertTextLine(HANDLE file, const Text& text)
{
    Win32FileAccess access(file);
    return InsertTextLine(access, text);
}
