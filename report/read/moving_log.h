// Reads one part of a log that the program may be putting lines in front of
// at the same moment. Each line it puts in front first makes room at the end
// of the file and then moves everything behind the head down by the line's
// length, the end first, and writes the line last; a read that meets the move
// sees bytes twice or not at all, and the lines there torn. So every block is
// found again by the bytes just before it (where they stand now, not where
// they stood), and a block holding a line that does not parse is read again
// until it reads the same twice: only then is the line not a line of the
// log. So is a block with a line made of the ends of its neighbours, as a
// move standing between two steps makes them; where such a line, or a line
// read twice, stands at one of the program's own steps, or a line does not
// parse while lines go in front (a step's write half done, or bytes doubled
// within one line), it is waited on for as long as a busy machine may keep
// the writer there; so is a block while a step it may hold stands half
// written, which its own ends show. Knows no platform: the file is seen
// through MovingFile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "report/read/entry_sink.h"

class MovingFile {
public:
    virtual ~MovingFile() = default;
    virtual bool Length(int64_t& length) = 0;
    // got < want only at the file's end.
    virtual bool ReadAt(int64_t offset, char* buffer, uint32_t want, uint32_t& got) = 0;
    // The system's reason for the last call that failed.
    virtual unsigned long LastError() = 0;
    // Waits before a block is read again: a little longer after each attempt.
    virtual void Pause(int attempt) = 0;
};

// One part of the file as it was when it was opened: [from, to) of its size
// bytes then, from and to anywhere within a line. The part takes the lines
// that begin in it; the last part runs to the file's end. mark: bytes read
// at the opening beside from (from stood markAt bytes into them), by which
// the part's start is found again however the lines in front have moved it.
struct MovingPart {
    int64_t size = 0, from = 0, to = 0;
    bool last = true;
    std::string mark;
    size_t markAt = 0;
    // The next part's mark, where there is one.
    std::string endMark;
    size_t endMarkAt = 0;
    // Written to lately: each block is read twice and taken only where both reads agree, as a read
    // that meets a step of a move under way may see some pages moved and the rest not yet.
    bool live = false;
};
// The bytes of a part's mark: those in front of its start, or the head's own.
constexpr size_t kMarkBytes = 256;

struct MovingOutcome {
    enum Status {
        kWhole,
        kFailed,   // a read failed; error says why
        kCut,      // the file came up shorter than it was at the opening
        kUnsteady, // the bytes read last could not be found again: the file was replaced or rewritten
    } status = kWhole;
    unsigned long error = 0;
    int64_t skipped = 0; // records that are not lines of the log
    int64_t reread = 0;  // blocks read again because the file moved under them
};

// Where needle stands in seen nearest to spot; npos when nowhere.
size_t FindNearest(std::string_view seen, std::string_view needle, size_t spot);

// Reads the part's mark from the file as it stands; false when the read fails.
bool MarkPart(MovingFile& file, MovingPart& part);

// Hands the part's entries to sink in file order; taken is told how many
// bytes of the part's lines each block gave; kept, where given, gets the
// first kMarkBytes of them, the part's new mark.
MovingOutcome ReadMovingPart(MovingFile& file, const MovingPart& part, EntrySink& sink,
                             const std::function<void(int64_t taken)>& taken = nullptr, std::string* kept = nullptr);
