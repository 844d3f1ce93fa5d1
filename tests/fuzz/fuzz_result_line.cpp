// A result line read back: whatever is read, written again by the probe's own
// form, reads back to the same fields.
#include <cstddef>
#include <cstdint>

#include "probe/result_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResultFields fields;
    if (!ParseResultLine(std::string_view(reinterpret_cast<const char*>(data), size), fields))
        return 0;
    const Text again = FormatResultLine(fields);
    ResultFields back;
    if (!ParseResultLine(again, back) || back.kind != fields.kind || back.connectMs != fields.connectMs ||
        back.receiveMs != fields.receiveMs || back.bytes != fields.bytes)
        __builtin_trap();
    return 0;
}
