#include "core/data_error_log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* data_error_log_name = "FatalError.log";
constexpr std::uintmax_t data_error_log_limit = 16384;

// A byte that cannot start a UTF-8 sequence and is not ASCII.
bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// True when text[last] ends a well-formed UTF-8 sequence of two to four bytes that starts at
// or after index 0 (no overlong forms, no surrogates, nothing beyond U+10FFFF).
bool ends_utf8_character(const char* text, int last)
{
    int lead = last;
    while (lead > 0 && last - lead < 3 && is_continuation(static_cast<unsigned char>(text[lead])))
        --lead;
    const auto first = static_cast<unsigned char>(text[lead]);
    int length = 0;
    if (first >= 0xC2 && first <= 0xDF)
        length = 2;
    else if (first >= 0xE0 && first <= 0xEF)
        length = 3;
    else if (first >= 0xF0 && first <= 0xF4)
        length = 4;
    if (length == 0 || lead + length - 1 != last)
        return false;
    for (int i = lead + 1; i <= last; ++i)
    {
        if (!is_continuation(static_cast<unsigned char>(text[i])))
            return false;
    }
    const auto second = static_cast<unsigned char>(text[lead + 1]);
    if (first == 0xE0 && second < 0xA0)
        return false;  // overlong
    if (first == 0xED && second >= 0xA0)
        return false;  // surrogate
    if (first == 0xF0 && second < 0x90)
        return false;  // overlong
    if (first == 0xF4 && second >= 0x90)
        return false;  // beyond U+10FFFF
    return true;
}

}  // namespace

void log_fatal_error(std::string_view message)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(data_error_log_name, error);
    if (!error && size > data_error_log_limit)
        std::filesystem::remove(data_error_log_name, error);

    FILE* file = std::fopen(data_error_log_name, "a");
    if (file == nullptr)
        return;
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

int trim_trailing_blanks(char* text, std::int16_t position)
{
    int index = position;
    while (index >= 0)
    {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte > 32 && byte < 128)
            break;
        if (byte >= 128 && ends_utf8_character(text, index))
            break;
        text[index] = '\0';
        --index;
    }
    return index;
}
