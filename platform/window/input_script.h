// A test hook beside the frame dump: with DEEPFIELD_INPUT_SCRIPT naming a file, the message pump
// reads the lines appended to it and turns them into input events, so a test running the real
// program can press keys and click. One event a line; numbers are decimal or 0x hexadecimal:
//   key down <system key code>          key up <system key code>
//   text <characters to the end of the line>    (typed: each character with the key that types
//                                                it, Shift held for a capital)
//   mouse move <x> <y>                  (client pixels)
//   mouse down <left|right|middle> <x> <y>
//   mouse up <left|right|middle> <x> <y>
// A line is taken once its newline is written; a line of another form is reported on standard
// error and skipped. A line that presses or releases a key or a button ends what one pump reads,
// so the game sees every held state for at least one pass. The game pumps several times a frame
// but reads the keys once, so a key pressed and released between two readings still reads as
// held at the next one: a tap is never lost.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ScriptedInput {
    enum class Kind : uint8_t { key_down, key_up, text, mouse_move, mouse_down, mouse_up };
    Kind kind = Kind::key_down;
    uint8_t key = 0;      // system key code
    uint32_t button = 0;  // mouse_key_left, mouse_key_right or mouse_key_middle
    int x = 0;
    int y = 0;
    std::string text;     // UTF-8
};

// The event of one line (without its newline), or none when the line has no known form.
std::optional<ScriptedInput> parse_input_line(std::string_view line);

// Whether the event presses or releases a key or a mouse button.
bool changes_held_state(const ScriptedInput& input);

// Reads a script file as it grows.
class InputScriptReader {
public:
    explicit InputScriptReader(std::string path);
    ~InputScriptReader();
    InputScriptReader(const InputScriptReader&) = delete;
    InputScriptReader& operator=(const InputScriptReader&) = delete;

    // The next event of the lines written so far; false when none waits. A text comes as the
    // presses and releases of the keys that type it, each with its character between them; a
    // character no key types alone comes by itself.
    bool next(ScriptedInput& input);

    // Whether the script holds this key down now.
    bool key_held(uint8_t key) const { return held_[key]; }

    // A reading of the key: held now, or pressed since the last reading of it.
    bool read_key(uint8_t key);

private:
    bool next_line(std::string& line);
    void queue_typing(const std::string& text);
    void hand_out(ScriptedInput&& event, ScriptedInput& input);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::string unread_;     // read from the file, not yet taken as lines
    std::deque<ScriptedInput> typing_;  // the events of a text line not yet handed out
    std::bitset<256> held_;
    std::bitset<256> pressed_unread_;  // pressed since the key was last read
};

// The file named by DEEPFIELD_INPUT_SCRIPT, or "" when there is none.
std::string input_script_path();

}  // namespace platform
