#include <gtest/gtest.h>

#include <string>

#include "platform/window/text_encoding.h"

namespace {

std::string to_1252(const char* utf8)
{
    std::string out;
    platform::for_each_windows_1252(utf8, [&out](uint8_t ch) { out.push_back(static_cast<char>(ch)); });
    return out;
}

TEST(TextEncoding, TypedTextBecomesCodePage1252)
{
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9", "\xE9"},                 // e acute
        {"\xE2\x82\xAC", "\x80"},             // euro sign
        {"\xE2\x84\xA2", "\x99"},             // trade mark
        {"\xE6\x97\xA5", ""},                 // outside the page
        {"\xF0\x9F\x98\x80x", "x"},           // four-byte sequence outside the page
        {"\xC3", ""},                         // cut sequence
        {"\xC3x", "x"},                       // a bad continuation starts the next character
        {"\x80y", "y"},                       // stray continuation byte
        {"\x01\x1F ", " "},                   // control characters are not typed text
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_1252(c.utf8), c.expected) << c.utf8;
}

}  // namespace
