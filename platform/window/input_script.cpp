/*
 * Reads a growing text file of input commands and hands them out as single events. `next` takes
 * complete lines from the unread text, parses them and returns the event; a text line is first
 * spread into a queue of key presses, characters and releases, which is emptied before another
 * line is read. Each event leaves through `hand_out`, which also keeps the held and pressed state
 * that the key queries answer from. That state therefore follows what the caller has received, not
 * what has been read from the file.
 */
#include "platform/window/input_script.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "platform/input/key_codes.h"
#include "platform/sys/words.h"
#include "platform/window/window.h"

namespace platform {

namespace {

// The same code that `scripted_modifiers` in window.cpp counts as left Shift, so a typed capital
// carries the Shift modifier.
constexpr uint8_t typing_shift_key = 0x2A;

// "0x1C" loses its prefix and is read in base 16 as 28. A bare "0x" is too short for the prefix
// rule and fails as decimal at the x.
std::optional<int> parse_number(std::string_view word)
{
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The whole word has to be used up, so "12a" is refused, as is a number too large for an int.
    if (error != std::errc{} || end != word.data() + word.size() || word.empty())
        return std::nullopt;
    return value;
}

uint32_t button_bit(std::string_view word)
{
    if (word == "left")
        return mouse_key_left;
    if (word == "right")
        return mouse_key_right;
    if (word == "middle")
        return mouse_key_middle;
    return 0;
}

std::optional<ScriptedInput> parse_key(std::string_view rest)
{
    const std::string_view direction = next_word(rest);
    const std::optional<int> key = parse_number(next_word(rest));
    // The range check comes before the cast to a byte, which would otherwise turn 256 into key 0.
    // A leftover word refuses the line.
    if ((direction != "down" && direction != "up") || !key || *key < 0 || *key > 255 || !next_word(rest).empty())
        return std::nullopt;
    ScriptedInput input;
    input.kind = direction == "down" ? ScriptedInput::Kind::key_down : ScriptedInput::Kind::key_up;
    input.key = static_cast<uint8_t>(*key);
    return input;
}

std::optional<ScriptedInput> parse_mouse(std::string_view rest)
{
    ScriptedInput input;
    const std::string_view action = next_word(rest);
    if (action == "move") {
        input.kind = ScriptedInput::Kind::mouse_move;
    } else if (action == "down" || action == "up") {
        input.kind = action == "down" ? ScriptedInput::Kind::mouse_down : ScriptedInput::Kind::mouse_up;
        // An unknown button name gives 0, which refuses the line.
        input.button = button_bit(next_word(rest));
        if (input.button == 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Two statements, so that x is taken from the line before y.
    const std::optional<int> x = parse_number(next_word(rest));
    const std::optional<int> y = parse_number(next_word(rest));
    if (!x || !y || !next_word(rest).empty())
        return std::nullopt;
    input.x = *x;
    input.y = *y;
    return input;
}

// The bytes of the UTF-8 character that starts at `at`.
size_t utf8_character_length(const std::string& text, size_t at)
{
    // Starting at 1 guarantees that the loop in `queue_typing` moves on, whatever the byte. For
    // the bytes C3 A9 the second matches the continuation pattern 10xxxxxx, so the length is 2.
    size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// The key that types the character, with whether Shift is held for it; null for a character no
// key of the table types alone.
const KeyCode* typing_key(char ch, bool& shift)
{
    // The character class functions take values of unsigned char; a negative char would be out of
    // their range.
    const unsigned char c = static_cast<unsigned char>(ch);
    shift = std::isupper(c) != 0;
    // Letters are looked up as capitals, so 'a' and 'A' find the same key and differ in `shift`.
    // Other characters are looked up as they are, without Shift.
    const char unshifted = static_cast<char>(std::toupper(c));
    if (c >= 0x80 || std::iscntrl(c) != 0)
        return nullptr;
    for (const KeyCode& key : key_code_table()) {
        if (key.unshifted == unshifted)
            return &key;
    }
    return nullptr;
}

ScriptedInput key_event(ScriptedInput::Kind kind, uint8_t key)
{
    ScriptedInput input;
    input.kind = kind;
    input.key = key;
    return input;
}

}  // namespace

std::optional<ScriptedInput> parse_input_line(std::string_view line)
{
    // Lets a script with CR LF line ends parse like one with plain newlines.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string_view rest = line;
    const std::string_view device = next_word(rest);
    if (device == "key")
        return parse_key(rest);
    if (device == "mouse")
        return parse_mouse(rest);
    if (device == "text" && !rest.empty()) {
        ScriptedInput input;
        input.kind = ScriptedInput::Kind::text;
        // Exactly one character is cut, the separator; the rest is kept as it stands, spaces
        // included.
        input.text = std::string(rest.substr(1));
        return input;
    }
    return std::nullopt;
}

bool changes_held_state(const ScriptedInput& input)
{
    return input.kind != ScriptedInput::Kind::text && input.kind != ScriptedInput::Kind::mouse_move;
}

// Opens nothing yet; `next_line` tries the file when it needs text.
InputScriptReader::InputScriptReader(std::string path) : path_(std::move(path)) {}

InputScriptReader::~InputScriptReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool InputScriptReader::next_line(std::string& line)
{
    // Lines already read are used up before the file is touched again.
    size_t end = unread_.find('\n');
    if (end == std::string::npos) {
        // The file may be made after the program starts; until then there is nothing to read.
        if (file_ == nullptr)
            file_ = std::fopen(path_.c_str(), "rb");
        if (file_ == nullptr)
            return false;
        char buffer[512];
        // Reads up to the present end of the file. Half a line, such as "key do", waits in
        // `unread_` until the rest and its newline are appended.
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            unread_.append(buffer, got);
        std::clearerr(file_);  // what is appended later is read on a later call
        end = unread_.find('\n');
        if (end == std::string::npos)
            return false;
    }
    line.assign(unread_, 0, end);
    unread_.erase(0, end + 1);
    return true;
}

// Typing "Ab" queues Shift down, A down, the character "A", A up, Shift up, then B down, the
// character "b", B up.
void InputScriptReader::queue_typing(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8_character_length(text, at);
        ScriptedInput character;
        character.kind = ScriptedInput::Kind::text;
        character.text.assign(text, at, length);
        bool shift = false;
        // A character of several bytes has no key to look for and is queued alone.
        const KeyCode* const key = length == 1 ? typing_key(text[at], shift) : nullptr;
        at += length;
        if (key == nullptr) {
            typing_.push_back(std::move(character));
            continue;
        }
        // Shift goes down before the key and comes up after it, so it is held for the whole
        // stroke.
        if (shift)
            typing_.push_back(key_event(ScriptedInput::Kind::key_down, typing_shift_key));
        typing_.push_back(key_event(ScriptedInput::Kind::key_down, key->key));
        typing_.push_back(std::move(character));
        typing_.push_back(key_event(ScriptedInput::Kind::key_up, key->key));
        if (shift)
            typing_.push_back(key_event(ScriptedInput::Kind::key_up, typing_shift_key));
    }
}

// Updates the key state at the moment the event goes out, so a caller asking `key_held` right
// afterwards already sees this press or release. Queued events do not count as held yet.
void InputScriptReader::hand_out(ScriptedInput&& event, ScriptedInput& input)
{
    if (event.kind == ScriptedInput::Kind::key_down || event.kind == ScriptedInput::Kind::key_up) {
        const bool down = event.kind == ScriptedInput::Kind::key_down;
        held_[event.key] = down;
        if (down)
            pressed_unread_[event.key] = true;
    }
    input = std::move(event);
}

bool InputScriptReader::read_key(uint8_t key)
{
    // For a tap handed out before any reading, `held_` is false again but `pressed_unread_` is
    // still set: the first reading gives true, the next one false.
    const bool held = held_[key] || pressed_unread_[key];
    pressed_unread_[key] = false;
    return held;
}

// New lines are read only while the typing queue is empty, which keeps events in script order. A
// text line fills the queue and so ends the loop; an empty text adds nothing and the loop reads
// on.
bool InputScriptReader::next(ScriptedInput& input)
{
    for (std::string line; typing_.empty() && next_line(line);) {
        std::optional<ScriptedInput> parsed = parse_input_line(line);
        if (!parsed) {
            std::fprintf(stderr, "input script: line not understood: %s\n", line.c_str());
            continue;
        }
        if (parsed->kind == ScriptedInput::Kind::text) {
            queue_typing(parsed->text);
            continue;
        }
        hand_out(std::move(*parsed), input);
        return true;
    }
    if (typing_.empty())
        return false;
    // The event is moved out before its emptied slot is removed.
    hand_out(std::move(typing_.front()), input);
    typing_.pop_front();
    return true;
}

std::string input_script_path()
{
    const char* const path = std::getenv("DEEPFIELD_INPUT_SCRIPT");
    return path != nullptr ? path : "";
}

}  // namespace platform
