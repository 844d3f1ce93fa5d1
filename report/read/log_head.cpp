// The old head is looked for a little way to either side of where the growth
// puts it, as a move under way may stand it a line further on for a moment;
// the lines in front of it are then one part of the file, read as any part is.
// A move's step is one write, and a reader may see it half done, the bytes
// at its join once and the new line's length of them gone: the lines a read
// takes are believed only once the next finds the head of the read before
// that many bytes behind its own.
#include "report/read/log_head.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "report/read/shared_file.h"

namespace {

// As far to either side as a part's bytes are looked for.
constexpr int64_t kSlack = 4 * 1024;
// Attempts at finding the old head while a move may hide it, some milliseconds each.
constexpr int kLookups = 40;

struct Found {
    enum Kind { kNowhere, kUnjoined, kThere, kFailed } kind = kNowhere;
    int64_t at = -1;
};

// Whether the bytes at offset are the read before's head.
bool BeforeStandsAt(MovingFile& file, const LogPlace& place, int64_t offset, bool& failed)
{
    std::string seen(place.before.size(), '\0');
    uint32_t got = 0;
    failed = !file.ReadAt(offset, &seen[0], static_cast<uint32_t>(seen.size()), got);
    return !failed && got == seen.size() && seen == place.before;
}

// Where the old head stands now: of the places its bytes stand, the nearest to where the growth puts
// it that has the read before's head behind it as far as the last read's lines reach (the same bytes
// may stand a line off among lines the same to the byte).
Found FindOldHead(MovingFile& file, const LogPlace& place, int64_t length)
{
    const int64_t grown = length - place.bytes;
    const int64_t from = std::max<int64_t>(0, grown - kSlack);
    std::string window(static_cast<size_t>(grown - from + kSlack) + place.head.size(), '\0');
    uint32_t got = 0;
    if (!file.ReadAt(from, &window[0], static_cast<uint32_t>(window.size()), got))
        return {Found::kFailed};
    const std::string_view seen(window.data(), got);
    std::vector<int64_t> places;
    for (size_t at = seen.find(place.head); at != std::string_view::npos; at = seen.find(place.head, at + 1))
        places.push_back(from + static_cast<int64_t>(at));
    std::stable_sort(places.begin(), places.end(),
                     [&](int64_t a, int64_t b) { return std::abs(a - grown) < std::abs(b - grown); });
    Found found;
    for (const int64_t at : places) {
        bool failed = false;
        if (place.before.empty() || BeforeStandsAt(file, place, at + place.behindBy, failed))
            return {Found::kThere, at};
        if (failed)
            return {Found::kFailed};
        found.kind = Found::kUnjoined;
    }
    return found;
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
    return ReadLogHead(file, place, sink);
}

HeadOutcome ReadLogHead(MovingFile& file, LogPlace& place, EntrySink& sink)
{
    HeadOutcome outcome;
    int64_t length = 0;
    Found old{place.head.empty() ? Found::kThere : Found::kNowhere, place.head.empty() ? 0 : -1};
    for (int attempt = 0; old.kind != Found::kThere && attempt < kLookups; ++attempt) {
        if (attempt > 0)
            file.Pause(attempt);
        if (!file.Length(length)) {
            outcome.status = HeadOutcome::kCutShort;
            outcome.error = file.LastError();
            return outcome;
        }
        if (length < place.bytes)
            break;
        old = FindOldHead(file, place, length);
        if (old.kind == Found::kFailed) {
            outcome.status = HeadOutcome::kCutShort;
            outcome.error = file.LastError();
            return outcome;
        }
    }
    outcome.bytes = length;
    if (old.kind != Found::kThere) {
        outcome.status = old.kind == Found::kUnjoined ? HeadOutcome::kMisread : HeadOutcome::kLost;
        return outcome;
    }
    const int64_t oldHead = old.at;
    // The part ends with the line in front of the old head, found again by its bytes.
    MovingPart part{length, 0, oldHead, place.head.empty(), {}, 0, place.head, 0, true};
    if (!MarkPart(file, part)) {
        outcome.status = HeadOutcome::kCutShort;
        outcome.error = file.LastError();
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
    if (taken > 0)
        place = {place.bytes + taken, (first + place.head).substr(0, kMarkBytes), place.head, taken};
    outcome.status = HeadOutcome::kGained;
    return outcome;
}
