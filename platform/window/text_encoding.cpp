/*
 * Converts single characters between Unicode and code page 1252. The two agree below 0x80 and from
 * 0xA0 to 0xFF; the range between goes through one table, indexed by byte and searched for the way
 * back.
 */
#include "platform/window/text_encoding.h"

#include <iterator>

namespace platform {

namespace {

// Code page 1252 bytes 0x80-0x9F; 0 where the page has no character.
constexpr uint16_t upper_controls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

}  // namespace

uint8_t windows_1252_from_unicode(uint32_t code_point)
{
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
        return static_cast<uint8_t>(code_point);
    // U+2122 is found at index 25, giving byte 0x80 + 25 = 0x99.
    for (size_t i = 0; i < std::size(upper_controls); ++i) {
        if (upper_controls[i] != 0 && upper_controls[i] == code_point)
            return static_cast<uint8_t>(0x80 + i);
    }
    return 0;
}

uint32_t unicode_from_windows_1252(uint8_t ch)
{
    if (ch >= 0x80 && ch < 0xA0)
        return upper_controls[ch - 0x80];
    return ch;
}

}  // namespace platform
