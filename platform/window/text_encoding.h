// Typed text arrives as UTF-8; the game's characters are Windows code page 1252.
#pragma once

#include <cstdint>

namespace platform {

// The code page 1252 byte of a Unicode code point, or 0 when the page has none.
uint8_t windows_1252_from_unicode(uint32_t code_point);
// The Unicode code point of a code page 1252 byte, or 0 for the five bytes the page leaves empty.
uint32_t unicode_from_windows_1252(uint8_t ch);

// Decodes UTF-8 and calls emit with each character that code page 1252 can show (control
// characters and characters outside the page are dropped; malformed sequences are skipped).
template <typename Emit>
void for_each_windows_1252(const char* utf8, Emit emit)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s != 0) {
        uint32_t code_point = *s;
        int continuation = 0;
        if (code_point >= 0xF8) {
            ++s;
            continue;
        }
        if (code_point >= 0xF0) {
            code_point &= 0x07;
            continuation = 3;
        } else if (code_point >= 0xE0) {
            code_point &= 0x0F;
            continuation = 2;
        } else if (code_point >= 0xC0) {
            code_point &= 0x1F;
            continuation = 1;
        } else if (code_point >= 0x80) {
            ++s;
            continue;
        }
        ++s;
        bool valid = true;
        for (int i = 0; i < continuation; ++i, ++s) {
            // A byte that does not continue the sequence starts the next one.
            if ((*s & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code_point = (code_point << 6) | (*s & 0x3F);
        }
        if (!valid)
            continue;
        const uint8_t ch = windows_1252_from_unicode(code_point);
        if (ch >= 0x20)
            emit(ch);
    }
}

}  // namespace platform
