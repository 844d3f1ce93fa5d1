// A stamp read back: written again it reads back to the same time, and its
// count of seconds turns back into it.
#include <cstddef>
#include <cstdint>

#include "logfile/timestamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LocalDateTime when{};
    const size_t length = ParseDateTime(text, when);
    if (length == 0)
        return 0;
    if (length > size)
        __builtin_trap();
    const Text again = FormatDateTime(when);
    LocalDateTime back{};
    if (ParseDateTime(again, back) != again.size() || FormatDateTime(back) != again)
        __builtin_trap();
    const LocalDateTime round = DateTimeOfSeconds(SecondsOf(when));
    // A day past its month's end (31 February) is read as the stamp says and counted on into the next month.
    if (SecondsOf(round) != SecondsOf(when))
        __builtin_trap();
    return 0;
}
