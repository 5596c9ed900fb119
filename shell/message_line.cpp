/*
 * Edits one line of typed text that always carries its cursor once line_edit_key has been called
 * with reset. Editing keys change message_line in place, while navigation keys come back as codes
 * for the caller to act on.
 */
#include <cctype>
#include <cstdint>

#include "core/diagnostics.h"
#include "shell/keyboard_overlays.h"

// The two extra places hold the cursor and the terminating zero after a line of full length.
char message_line[message_line_limit + 2] = {};
int message_line_length = 0;
uint8_t message_line_full = 0;

namespace {

constexpr char message_cursor = '_';

void message_line_reset()
{
    message_line_length = 0;
    message_line[0] = message_cursor;
    message_line[1] = '\0';
}

bool message_line_accepts(int ch)
{
    // The range check comes first because the character class functions are undefined for most
    // negative values.
    return ch > 0 && ch < 0x80 && message_line_length < message_line_limit &&
           (std::isalnum(ch) || std::ispunct(ch) || std::isspace(ch));
}

void message_line_type(int ch)
{
    if (message_line_full != 0) {
        // The menu could not show more: the character is dropped and the cursor goes until the
        // menu is rebuilt.
        message_line[message_line_length] = '\0';
        return;
    }
    message_line[message_line_length] = static_cast<char>(ch);
    message_line[message_line_length + 1] = message_cursor;
    message_line[message_line_length + 2] = '\0';
    ++message_line_length;
}

// Turns "AB_" into "A_"; on an empty line it does nothing.
void message_line_back()
{
    if (message_line_length == 0)
        return;
    --message_line_length;
    message_line[message_line_length] = message_cursor;
    message_line[message_line_length + 1] = '\0';
}

}  // namespace

int line_edit_key(int ch, int reset, int code)
{
    if (reset != 0) {
        message_line_reset();
        return line_edit_none;
    }
    if (ch == 0 && code == 0)
        return line_edit_none;
    // A key with its own case never types its character; only the default branch inserts text.
    switch (code) {
    case 1:
        return line_edit_escape;
    case 14:
        message_line_back();
        return line_edit_none;
    case 28:
        return line_edit_enter;
    case 71:
        return line_edit_home;
    case 72:
        return line_edit_up;
    case 73:
        return line_edit_page_up;
    case 79:
        return line_edit_end;
    case 80:
        return line_edit_down;
    case 81:
        return line_edit_page_down;
    case 83:
        return debug_log != nullptr ? line_edit_delete : line_edit_none;
    default:
        if (message_line_accepts(ch))
            message_line_type(ch);
        return line_edit_none;
    }
}
