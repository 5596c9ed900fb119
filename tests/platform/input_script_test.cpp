/*
 * Checks the text script that stands in for keyboard and mouse, first one line at a time through
 * parse_input_line, then through a reader that follows a growing file. The reader hands out events
 * through next and keeps the state of the keys beside them, and that state changes as the events
 * are taken. The reader tests therefore append text, drain the events and only then ask about
 * keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/window/input_script.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

namespace {

using platform::ScriptedInput;
using Kind = ScriptedInput::Kind;

TEST(InputScriptLine, EachFormGivesItsEvent)
{
    struct Case {
        const char* line;
        Kind kind;
        int key;
        uint32_t button;
        int x;
        int y;
        const char* text;
    };
    // Numbers may be decimal or hexadecimal, so 0x10 comes out as 16. A carriage return before the
    // line's end is dropped, but the trailing blank of a text line is part of the text.
    const Case cases[] = {
        {"key down 0x18", Kind::key_down, 0x18, 0, 0, 0, ""},
        {"key up 1", Kind::key_up, 1, 0, 0, 0, ""},
        {"key down 0xC8\r", Kind::key_down, 0xC8, 0, 0, 0, ""},
        {"text hello world ", Kind::text, 0, 0, 0, 0, "hello world "},
        {"mouse move 300 700", Kind::mouse_move, 0, 0, 300, 700, ""},
        {"mouse down left 10 20", Kind::mouse_down, 0, platform::mouse_key_left, 10, 20, ""},
        {"mouse up right 0x10 5", Kind::mouse_up, 0, platform::mouse_key_right, 16, 5, ""},
        {"mouse down middle 1 2", Kind::mouse_down, 0, platform::mouse_key_middle, 1, 2, ""},
    };
    for (const Case& c : cases) {
        const std::optional<ScriptedInput> input = platform::parse_input_line(c.line);
        ASSERT_TRUE(input.has_value()) << c.line;
        EXPECT_EQ(input->kind, c.kind) << c.line;
        EXPECT_EQ(input->key, c.key) << c.line;
        EXPECT_EQ(input->button, c.button) << c.line;
        EXPECT_EQ(input->x, c.x) << c.line;
        EXPECT_EQ(input->y, c.y) << c.line;
        EXPECT_EQ(input->text, c.text) << c.line;
    }
}

TEST(InputScriptLine, LinesOfNoKnownFormGiveNothing)
{
    // Key codes must fit 0 to 255, a number must be used up to its last character, and missing or
    // surplus words spoil the whole line.
    for (const char* line : {"", "key", "key down", "key press 1", "key down 256", "key down -1", "key down 1 2",
             "key down 0x", "key down 12a", "mouse move 1", "mouse down 1 2", "mouse down side 1 2",
             "mouse move 1 2 3", "text", "wait 10"})
        EXPECT_FALSE(platform::parse_input_line(line).has_value()) << line;
}

class InputScriptReaderTest : public testing::Test {
protected:
    // The stream closes when the function returns, so the text is in the file before the reader
    // looks again. Binary mode keeps line ends as written.
    void append(const std::string& text) const
    {
        std::ofstream out(dir.path() / "input.txt", std::ios::binary | std::ios::app);
        out << text;
    }

    std::vector<ScriptedInput> drain(platform::InputScriptReader& reader) const
    {
        std::vector<ScriptedInput> events;
        // A false result from next means nothing is ready now, not that the script is over; a
        // later drain can return more.
        for (ScriptedInput input; reader.next(input);)
            events.push_back(input);
        return events;
    }

    test_support::TempDir dir;
};

TEST_F(InputScriptReaderTest, ReadsLinesAsTheyAreAppendedAndWaitsForTheirNewline)
{
    platform::InputScriptReader reader((dir.path() / "input.txt").string());
    EXPECT_TRUE(drain(reader).empty()) << "the file does not exist yet";

    // The unfinished "key u" must be kept back until the next append completes it to "key up
    // 0x10".
    append("key down 0x10\nkey u");
    std::vector<ScriptedInput> events = drain(reader);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::key_down);
    EXPECT_TRUE(reader.key_held(0x10));

    append("p 0x10\nnonsense\nmouse move 1 2\n");
    events = drain(reader);
    ASSERT_EQ(events.size(), 2u) << "the bad line is skipped";
    EXPECT_EQ(events[0].kind, Kind::key_up);
    EXPECT_FALSE(reader.key_held(0x10));
    EXPECT_EQ(events[1].kind, Kind::mouse_move);
    EXPECT_TRUE(drain(reader).empty());
}

TEST_F(InputScriptReaderTest, ATapBetweenTwoReadingsOfItsKeyReadsAsHeldOnce)
{
    platform::InputScriptReader reader((dir.path() / "input.txt").string());
    append("key down 0x1C\nkey up 0x1C\nkey down 0x39\n");
    // Both presses and the release are taken here, so the key state below is the one after the
    // last line. key_held gives that final state, while read_key also reports a press that has
    // already ended, and uses it up.
    drain(reader);
    EXPECT_FALSE(reader.key_held(0x1C));
    EXPECT_TRUE(reader.read_key(0x1C));
    EXPECT_FALSE(reader.read_key(0x1C)) << "read once";
    EXPECT_TRUE(reader.read_key(0x39));
    EXPECT_TRUE(reader.read_key(0x39)) << "a held key reads as held every time";
    EXPECT_FALSE(reader.read_key(0x1E)) << "never pressed";
}

// Typed text reaches the game as a keyboard gives it: each character between the press and the
// release of its key, Shift held round a capital; a character no key types comes alone.
TEST_F(InputScriptReaderTest, TypedTextComesAsTheKeysThatTypeIt)
{
    platform::InputScriptReader reader((dir.path() / "input.txt").string());
    append("text aB1 \xC3\xA9!\n");
    std::string seen;
    // Builds one string with + for a press, - for a release and quotes round text, so a single
    // comparison checks the order as well as the events. The two bytes C3 A9 are one UTF-8
    // character and must arrive together.
    for (const ScriptedInput& event : drain(reader)) {
        if (!seen.empty())
            seen += ' ';
        if (event.kind == Kind::text)
            seen += "'" + event.text + "'";
        else
            seen += (event.kind == Kind::key_down ? "+" : "-") + std::to_string(event.key);
    }
    // A 30, Shift 42, B 48, 1 2, Space 57.
    EXPECT_EQ(seen, "+30 'a' -30 +42 +48 'B' -48 -42 +2 '1' -2 +57 ' ' -57 '\xC3\xA9' '!'");
    EXPECT_FALSE(reader.key_held(0x2A)) << "Shift was let go";
}

}  // namespace
