// The interval box's text as milliseconds.
#include <gtest/gtest.h>

#include <climits>

#include "app/interval.h"

TEST(TextToInteger, ReadsTheIntervalTable)
{
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"500", 500},
        {"", 0},
        {"abc", 0},
        {" 12", 12},
        {"\t\r\n\v\f12", 12},
        {"12ab", 12},
        {"-5", -5},
        {"+7", 7},
        {"+-7", 0},
        {"1 2", 1},
        {"4294967796", 500},           // 2^32 + 500 wraps to 500
        {"99999999999", 1215752191},   // modulo 2^32
        {"2147483648", INT_MIN},       // read back as a signed 32-bit value
        {"-2147483648", INT_MIN},
        {"５００", 500},               // full-width digits
        {"－５", -5},                  // full-width minus
        {"＋７", 7},
        {"　１２", 12},                // the ideographic space is white space too
        {"12\xA3", 12},                // a lone lead byte at the end is dropped
        {"连12", 0},                   // any other double-byte character stops the number
        {"1-2", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInteger(c.text), c.value) << "text '" << c.text << "'";
}
