// The old head is looked for a little way to either side of where the growth
// puts it, as a move under way may stand it a line further on for a moment;
// the lines in front of it are then one part of the file, read as any part is.
#include "report/read/log_head.h"

#include <algorithm>
#include <string_view>

#include "report/read/moving_log.h"
#include "report/read/shared_file.h"

namespace {

// As far to either side as a part's bytes are looked for.
constexpr int64_t kSlack = 4 * 1024;
// Attempts at finding the old head while a move may hide it, some milliseconds each.
constexpr int kLookups = 40;

// Where the old head stands now, or -1.
int64_t FindOldHead(SharedFile& file, const LogPlace& place, int64_t length)
{
    const int64_t grown = length - place.bytes;
    const int64_t from = std::max<int64_t>(0, grown - kSlack);
    std::string window(static_cast<size_t>(grown - from + kSlack) + place.head.size(), '\0');
    uint32_t got = 0;
    if (!file.ReadAt(from, &window[0], static_cast<uint32_t>(window.size()), got))
        return -1;
    const size_t at = FindNearest(std::string_view(window.data(), got), place.head, static_cast<size_t>(grown - from));
    return at == std::string_view::npos ? -1 : from + static_cast<int64_t>(at);
}

} // namespace

HeadOutcome ReadLogHead(const std::wstring& path, LogPlace& place, EntrySink& sink)
{
    HeadOutcome outcome;
    UniqueHandle handle = OpenShared(path);
    if (!handle.IsValid()) {
        outcome.error = GetLastError();
        return outcome;
    }
    SharedFile file(handle);
    int64_t length = 0;
    int64_t oldHead = place.head.empty() ? 0 : -1;
    for (int attempt = 0; oldHead < 0 && attempt < kLookups; ++attempt) {
        if (attempt > 0)
            file.Pause(attempt);
        if (!file.Length(length)) {
            outcome.status = HeadOutcome::kCutShort;
            outcome.error = GetLastError();
            return outcome;
        }
        if (length < place.bytes)
            break;
        oldHead = FindOldHead(file, place, length);
    }
    outcome.bytes = length;
    if (oldHead < 0) {
        outcome.status = HeadOutcome::kLost;
        return outcome;
    }
    // The part ends with the line in front of the old head, found again by its bytes.
    MovingPart part{length, 0, oldHead, place.head.empty(), {}, 0, place.head, 0, true};
    if (!MarkPart(file, part)) {
        outcome.status = HeadOutcome::kCutShort;
        outcome.error = GetLastError();
        return outcome;
    }
    // The new place from the bytes taken, not from the size: a size asked while a line was being moved
    // in counts the line's room already, and would stand the next update's search a line off.
    std::string first;
    int64_t taken = 0;
    if (oldHead > 0 || place.head.empty()) {
        const MovingOutcome read = ReadMovingPart(file, part, sink, [&](int64_t bytes) { taken += bytes; }, &first);
        outcome.skipped = read.skipped;
        outcome.reread = read.reread;
        if (read.status != MovingOutcome::kWhole) {
            outcome.status = read.status == MovingOutcome::kUnsteady ? HeadOutcome::kLost : HeadOutcome::kCutShort;
            outcome.error = read.error;
            return outcome;
        }
    }
    const std::string head = (first + place.head).substr(0, kMarkBytes);
    place = {place.bytes + taken, head};
    outcome.status = HeadOutcome::kGained;
    return outcome;
}
