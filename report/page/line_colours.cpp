// Two lines that want one colour: the one whose name hashes lower keeps it,
// on every page both are on, so which of them gives way is the same
// everywhere; it takes the next colour no line wants first, and only then
// one a line of the page wanted and lost.
#include "report/page/line_colours.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <tuple>

namespace {

// Every two of them at least 20 apart in CIEDE2000, as most people see them and as people with each
// of the common colour blindnesses do (see tests/line_colours_test.py), none too light to stand on
// white. No ninth colour stands that far from all eight, so a page of eight lines uses them all.
const char* const kLineColours[] = {"#0031f4", "#bb595f", "#24bea7", "#000000", "#9eb600", "#b78cff", "#730a59", "#0c4200"};
constexpr size_t kColours = std::size(kLineColours);

// FNV-1a of the name's bytes: the same on every page and every run.
uint32_t HashOf(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

} // namespace

std::vector<const char*> LineColours(const std::vector<std::string>& names)
{
    std::vector<size_t> byClaim(names.size());
    for (size_t i = 0; i < byClaim.size(); ++i)
        byClaim[i] = i;
    const auto claim = [&](size_t i) { return std::make_tuple(HashOf(names[i]), names[i], i); };
    std::sort(byClaim.begin(), byClaim.end(), [&](size_t a, size_t b) { return claim(a) < claim(b); });
    std::vector<int> chosen(names.size(), -1);
    bool wanted[kColours] = {}, taken[kColours] = {};
    for (const size_t i : byClaim) {
        const size_t own = HashOf(names[i]) % kColours;
        if (!taken[own]) {
            chosen[i] = static_cast<int>(own);
            taken[own] = true;
        }
        wanted[own] = true;
    }
    for (bool evenWanted : {false, true})
        for (const size_t i : byClaim) {
            if (chosen[i] >= 0)
                continue;
            const size_t own = HashOf(names[i]) % kColours;
            for (size_t step = 1; step <= kColours && chosen[i] < 0; ++step) {
                const size_t next = (own + step) % kColours;
                if (!taken[next] && (evenWanted || !wanted[next])) {
                    chosen[i] = static_cast<int>(next);
                    taken[next] = true;
                }
            }
        }
    // Lines past the palette's size each take their own again.
    std::vector<const char*> colours;
    for (size_t i = 0; i < names.size(); ++i)
        colours.push_back(kLineColours[chosen[i] >= 0 ? static_cast<size_t>(chosen[i]) : HashOf(names[i]) % kColours]);
    return colours;
}
