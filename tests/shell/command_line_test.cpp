/*
 * Checks how a command line becomes global switch values, and how the environment decides whether
 * a display can be used. The switch tests reset the globals, parse one string and compare a
 * snapshot of them with the expected values. They run in a temporary working directory, because a
 * debug level above zero opens a log file there. The display test rewrites three environment
 * variables for each case and relies on a guard object to put the old values back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/diagnostics.h"
#include "shell/entry.h"
#include "support/temp_dir.h"

namespace {

// The defaults equal the state SetUp leaves, so an empty Switches means that the command line
// changed nothing.
struct Switches {
    int window_mode = 1;
    int no_hw_sound = 0;
    int cheats = 0;
    int invulnerable = 0;
    int switch_a = 0;
    int no_logo = 0;
    int debug_level = 0;
};

struct Case {
    const char* command_line;
    Switches expected;
};

Switches read_switches()
{
    // Filled by position: the order here must follow the declaration order of Switches, or values
    // land in the wrong fields without an error.
    return {window_mode, no_hw_sound, cheats_enabled, invulnerable, switch_a, no_logo_movie, debug_level};
}

class CommandLineTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        window_mode = 1;
        no_hw_sound = 0;
        cheats_enabled = invulnerable = switch_a = no_logo_movie = 0;
        debug_level = 0;
    }
    // Runs before the members are destroyed, so the log is closed before its directory goes.
    void TearDown() override { close_debug_log(); }

    // Declared before cwd and therefore destroyed after it: the old working directory is back
    // before this one is dropped.
    test_support::TempDir dir;
    test_support::ScopedWorkingDir cwd{dir.path()};
};

TEST_P(CommandLineTest, SetsTheFlagsOfItsSwitches)
{
    const Case& c = GetParam();
    parse_command_line(c.command_line);
    const Switches got = read_switches();
    EXPECT_EQ(got.window_mode, c.expected.window_mode);
    EXPECT_EQ(got.no_hw_sound, c.expected.no_hw_sound);
    EXPECT_EQ(got.cheats, c.expected.cheats);
    EXPECT_EQ(got.invulnerable, c.expected.invulnerable);
    EXPECT_EQ(got.switch_a, c.expected.switch_a);
    EXPECT_EQ(got.no_logo, c.expected.no_logo);
    EXPECT_EQ(got.debug_level, c.expected.debug_level);
    // The log is open exactly when a level above zero was given.
    EXPECT_EQ(debug_log != nullptr, c.expected.debug_level != 0);
    EXPECT_EQ(std::filesystem::exists(dir.path() / "game_debug.log"), c.expected.debug_level != 0);
}

// Takes a pointer to a member, so each case names only the one switch that differs from the
// defaults.
Switches with(int Switches::*field, int value)
{
    Switches s;
    s.*field = value;
    return s;
}

// A letter switch must be the whole token, so -wx does nothing, while -d is found even inside one,
// as in x-d5. Its number may follow as the next token and loses its sign: -d-2 gives 2. The first
// level above zero stays: -d3 -d5 gives 3, -d0 -d4 gives 4. A number too large ends at 2147483647.
INSTANTIATE_TEST_SUITE_P(Switches, CommandLineTest, testing::Values(
    Case{"", {}},
    Case{"-w", with(&Switches::window_mode, 2)},
    Case{"-W", with(&Switches::window_mode, 2)},
    Case{"/w", with(&Switches::window_mode, 2)},
    Case{"-x", with(&Switches::no_hw_sound, 1)},
    Case{"/OPT_CHEATS_ON", with(&Switches::cheats, 1)},
    Case{"-i", with(&Switches::invulnerable, 1)},
    Case{"-A", with(&Switches::switch_a, 1)},
    Case{"/n", with(&Switches::no_logo, 1)},
    Case{"-d3", with(&Switches::debug_level, 3)},
    Case{"/D3", with(&Switches::debug_level, 3)},
    Case{"-d-2", with(&Switches::debug_level, 2)},
    Case{"x-d5", with(&Switches::debug_level, 5)},
    Case{"-d0", {}},
    Case{"-dfoo", {}},
    Case{"-d", {}},
    Case{"-d 2", with(&Switches::debug_level, 2)},
    Case{"-d -w", with(&Switches::window_mode, 2)},
    Case{"-d1 2", with(&Switches::debug_level, 1)},
    Case{"-d3 -d5", with(&Switches::debug_level, 3)},
    Case{"-d0 -d4", with(&Switches::debug_level, 4)},
    Case{"-wx -nn --w", {}},
    Case{"-d99999999999999999999", with(&Switches::debug_level, 2147483647)}));

TEST_F(CommandLineTest, TokensAreSeparatedBySpacesOnly)
{
    parse_command_line("   -w    -n   -d2  ");
    EXPECT_EQ(window_mode, 2);
    EXPECT_EQ(no_logo_movie, 1);
    EXPECT_EQ(debug_level, 2);

    // Called by hand to clear the switches that the first line set, so the next checks see only
    // the second line.
    SetUp();
    // The tab does not split, so this is one token that matches neither switch.
    parse_command_line("-w\t-n");
    EXPECT_EQ(window_mode, 1);
    EXPECT_EQ(no_logo_movie, 0);
}

TEST_F(CommandLineTest, ALongTokenIsReadWhole)
{
    // The switch sits behind 300 other characters, so a token cut to a shorter buffer would lose
    // the level.
    const std::string long_token = std::string(300, 'y') + "-d7";
    parse_command_line(long_token.c_str());
    EXPECT_EQ(debug_level, 7);
}

// The display variables of the test's environment, put back when the test ends.
class DisplayEnvironment {
public:
    DisplayEnvironment()
    {
        for (size_t i = 0; i < names.size(); ++i) {
            const char* const value = std::getenv(names[i]);
            // Copied into a string because the pointer from getenv may stop being valid once the
            // variable is changed. An empty optional records "not set", which differs from set but
            // empty.
            saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~DisplayEnvironment()
    {
        for (size_t i = 0; i < names.size(); ++i)
            set(names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A copy would restore the variables a second time, at the end of its own life.
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

    // Null unsets the variable.
    static void set(const char* name, const char* value)
    {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    static constexpr std::array<const char*, 3> names = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};

private:
    std::array<std::optional<std::string>, 3> saved_;
};

TEST(DisplayFound, NeedsADisplayOrADriverAskedForByName)
{
    struct DisplayCase {
        const char* driver;
        const char* x11;
        const char* wayland;
        bool found;
    };
    // One non-empty variable is enough: a driver name counts even when DISPLAY is empty or unset.
    const DisplayCase cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},  // set but empty names nothing
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
        {"offscreen", nullptr, nullptr, true},
        {"kmsdrm", "", nullptr, true},
    };
    const DisplayEnvironment environment;
    for (const DisplayCase& c : cases) {
        const char* const values[] = {c.driver, c.x11, c.wayland};
        // The values stand in the order of names. All three are written for each case, null as
        // unset, so nothing remains from the case before.
        for (size_t i = 0; i < DisplayEnvironment::names.size(); ++i)
            DisplayEnvironment::set(DisplayEnvironment::names[i], values[i]);
        EXPECT_EQ(display_found(), c.found) << (c.driver ? c.driver : "-") << " " << (c.x11 ? c.x11 : "-") << " "
                                            << (c.wayland ? c.wayland : "-");
    }
}

}  // namespace
