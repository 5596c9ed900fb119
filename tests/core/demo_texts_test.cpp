// The demo data holds a text for everything the game shows: every text key the code asks for has
// its line in the demo LANGUAGE.LNG, and the crew reports the game gives have their words.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "core/sound_texts.h"
#include "core/text_table.h"
#include "ship/power_reports.h"
#include "support/game_data_fixture.h"

namespace {

const std::filesystem::path source_root = DEEPFIELD_SOURCE_DIR;

// The folders of game code above platform/, which cannot reach the text table.
constexpr std::array<std::string_view, 18> text_code_folders = {"core", "render", "draw", "model", "effects",
    "terrain", "sound", "objects", "world", "ai", "ship", "mission", "scene", "hud", "menus", "frontend",
    "computers", "shell"};

// Files whose words of key shape name something other than a text: the words of data files,
// class and bitmap names, environment variables.
constexpr std::array<std::string_view, 8> files_without_text_keys = {"core/asset_names.cpp", "core/item_defs.cpp",
    "core/keyed_digest.cpp", "ship/entity_defs.cpp", "objects/craft_loop_sounds.cpp", "terrain/planet_sphere.cpp",
    "terrain/planet_sphere.h", "shell/entry.cpp"};

// Words of key shape beside text keys in a file: a person class, a portrait file prefix and a
// setting's name.
constexpr std::array<std::string_view, 3> words_not_text_keys = {"MARINE_SFORCE", "PLAYER_IMG",
    "DEEPFIELD_WRITE_FAULT_FILE"};

// Item code words, as the definition files name the items (ITM_MEDPAK): never texts.
constexpr std::string_view item_code_prefix = "ITM_";

// A chatter group's text is "N,M": its lines are the keys of group N, variants 'A' to 'A' + M - 1.
struct ChatterFamily {
    std::string_view group_prefix;
    const char* line_key_format;
};
constexpr std::array<ChatterFamily, 2> chatter_families = {{
    {"PILOT_", "PILOT_MSG%02d%c"},
    {"MARINE_", "MARINE_MSG%03d%c"},
}};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view word)
{
    for (const std::string_view entry : list) {
        if (entry == word)
            return true;
    }
    return false;
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each key the code asks for, with the first file that asks for it.
using KeyUses = std::map<std::string, std::string>;

// Upper-case words of letters and digits joined by single '_'; a question's key ends in '?'.
bool key_shaped(std::string_view word)
{
    if (word.ends_with('?'))
        word.remove_suffix(1);
    if (word.empty() || std::isupper(static_cast<unsigned char>(word.front())) == 0 || word.back() == '_')
        return false;
    bool joined = false;
    char last = '\0';
    for (const char c : word) {
        if (c == '_') {
            if (last == '_')
                return false;
            joined = true;
        } else if (std::isupper(static_cast<unsigned char>(c)) == 0 && std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
        last = c;
    }
    return joined;
}

// The text between the quote at `open` and the next one; empty when none follows.
std::string_view quoted_at(std::string_view text, std::size_t open)
{
    const std::size_t close = text.find('"', open + 1);
    return close == std::string_view::npos ? std::string_view() : text.substr(open + 1, close - open - 1);
}

// Any literal handed straight to the lookup, and every literal of key shape, which is how keys
// travel through key tables, wrappers and questions. A literal with a blank cannot be a key of
// the table: it shows as itself.
void gather_file_keys(std::string_view text, const std::string& file, KeyUses& keys)
{
    constexpr std::string_view lookup = "text_lookup(";
    for (std::size_t at = text.find(lookup); at != std::string_view::npos; at = text.find(lookup, at + 1)) {
        const std::size_t open = text.find_first_not_of(" \t\r\n", at + lookup.size());
        if (open == std::string_view::npos || text[open] != '"')
            continue;
        const std::string_view key = quoted_at(text, open);
        if (!key.empty() && key.find(' ') == std::string_view::npos)
            keys.emplace(std::string(key), file);
    }
    for (std::size_t open = text.find('"'); open != std::string_view::npos; open = text.find('"', open + 1)) {
        const std::string_view word = quoted_at(text, open);
        if (key_shaped(word) && !listed(words_not_text_keys, word) && !word.starts_with(item_code_prefix))
            keys.emplace(std::string(word), file);
    }
}

// A crew report's key: the literal handed to the crew's voice calls, which look the text up and
// play the voice of the same name; and a literal "K" whose file also names the voice "K.WAV".
void gather_crew_report_keys(std::string_view text, const std::string& file, KeyUses& keys)
{
    for (const std::string_view call : {std::string_view("crew_say("), std::string_view("crew_show(")}) {
        for (std::size_t at = text.find(call); at != std::string_view::npos; at = text.find(call, at + 1)) {
            const std::size_t open = text.find('"', at);
            if (open != std::string_view::npos && open < text.find(';', at) && !quoted_at(text, open).empty())
                keys.emplace(std::string(quoted_at(text, open)), file);
        }
    }
    constexpr std::string_view voice_suffix = ".WAV\"";
    for (std::size_t end = text.find(voice_suffix); end != std::string_view::npos; end = text.find(voice_suffix, end + 1)) {
        const std::size_t open = text.rfind('"', end);
        const std::string_view key = text.substr(open + 1, end - open - 1);
        const std::string quoted = '"' + std::string(key) + '"';
        if (!key.empty() && text.find(quoted) != std::string_view::npos)
            keys.emplace(std::string(key), file);
    }
}

KeyUses code_text_keys()
{
    KeyUses keys;
    for (const std::string_view folder : text_code_folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source_root / folder)) {
            const std::filesystem::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            const std::string file = path.lexically_relative(source_root).generic_string();
            if (listed(files_without_text_keys, file))
                continue;
            const std::string text = file_text(path);
            gather_file_keys(text, file, keys);
            gather_crew_report_keys(text, file, keys);
        }
    }
    return keys;
}

// The line keys of the chatter groups among the keys, once their group texts are loaded.
KeyUses chatter_line_keys(const KeyUses& keys)
{
    KeyUses lines;
    for (const auto& [key, file] : keys) {
        for (const ChatterFamily& family : chatter_families) {
            int group = 0;
            int variants = 0;
            if (key.rfind(family.group_prefix, 0) != 0 || std::sscanf(text_lookup(key.c_str()), "%d,%d", &group, &variants) != 2)
                continue;
            for (int variant = 0; variant < variants; ++variant) {
                char line_key[32];
                std::snprintf(line_key, sizeof line_key, family.line_key_format, group, 'A' + variant);
                lines.emplace(line_key, key + " in " + file);
            }
        }
    }
    return lines;
}

// "KEY (where)" for each key without a text, one a line.
std::string keys_without_text(const KeyUses& keys)
{
    std::string missing;
    for (const auto& [key, where] : keys) {
        const char* const text = text_lookup(key.c_str());
        if (text == key.c_str() || *text == '\0')
            missing += key + " (" + where + ")\n";
    }
    return missing;
}

class DemoTextTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(text_table_load_file((source_root / "data/tree/data/LANGUAGE.LNG").c_str()), 0);
    }
    void TearDown() override { text_table_free(); }
};

TEST_F(DemoTextTableTest, EveryKeyTheCodeAsksForHasAText)
{
    const KeyUses keys = code_text_keys();
    ASSERT_TRUE(keys.count("MAINLOOP_QUIT") == 1 && keys.count("MALFUNCTION") == 1 && keys.count("DVV86WTO") == 1 &&
                keys.count("DVV82ANO") == 1)
        << "the scan finds the keys of questions, of direct lookups and of the crew's reports";
    EXPECT_EQ(keys_without_text(keys), "");
    EXPECT_EQ(keys_without_text(chatter_line_keys(keys)), "");
}

class DemoReportTextsTest : public GameDataFixture {};

TEST_F(DemoReportTextsTest, TheChiefEngineersPowerReportsHaveWords)
{
    write_signed("soundfx.ini", file_text(source_root / "data/defs/soundfx.ini"));
    mount();
    ASSERT_EQ(load_soundfx_ini(), 0);
    // Cut to minimum, consumers switched off, still short, power to spare.
    for (const int report : {412, 413, 414, 422})
        EXPECT_NE(soundfx_entries.at(static_cast<std::size_t>(report)).text, "") << "report " << report;
}

// The reports the crew gives, as ranges of report ids: each stands whole in the comm panel and
// the captain's log, so none may be a portrait without words.
struct ReportRange {
    int first;
    int last;
    const char* given_by;
};

TEST_F(DemoReportTextsTest, EveryReportTheCrewGivesHasWords)
{
    write_signed("soundfx.ini", file_text(source_root / "data/defs/soundfx.ini"));
    mount();
    ASSERT_EQ(load_soundfx_ini(), 0);
    const ReportRange ranges[] = {
        {163, 164, "the flight officer's station pair"},
        {180, 180, "the navigation point set by the stores"},
        {182, 183, "the navigation officer's station pair"},
        {196, 201, "the communications officer"},
        {203, 205, "the fighter bays and losses"},
        {207, 207, "a fighter lost"},
        {211, 211, "a shuttle launched"},
        {213, 214, "a shuttle recovered or lost"},
        {234, 234, "the mine launch bay hit"},
        {242, 242, "the shield critical, told by the tactical officer"},
        {244, 244, "the hull critical, told by the tactical officer"},
        {269, 269, "a stolen craft"},
        {272, 277, "the tactical officer and the craft's readiness"},
        {279, 280, "operations and the troop bay hit"},
        {284, 284, "a fighter bay hit"},
        {288, 288, "the shuttle bay hit"},
        {290, 291, "shuttles ready or in engineering"},
        {293, 295, "reserve crews and vehicles"},
        {297, 310, "the combat officer"},
        {312, 315, "irradiated decks"},
        {320, 320, "clean decks"},
        {322, 343, "the medical officer"},
        {344, 355, "unfit pilots and the medical officer's pair"},
        {356, 405, "the ship systems named in the chief engineer's reports"},
        {412, 417, "power and the reactor core"},
        {420, 420, "the reactor stopped"},
        {422, 422, "power to spare"},
        {426, 435, "fuel and radiation cleared"},
        {437, 447, "the chief engineer's damage and repair reports, his pair and the teams"},
        {448, 451, "hazardous cargo"},
        {462, 469, "research begun"},
        {471, 479, "research beyond skill or complete"},
        {481, 482, "the research engineer's pair"},
    };
    for (const ReportRange& range : ranges) {
        for (int report = range.first; report <= range.last; ++report)
            EXPECT_NE(soundfx_entries.at(static_cast<std::size_t>(report)).text, "")
                << "report " << report << ", " << range.given_by;
    }
    // A consumer's power crossing its minimum, either way, as the game's own table names them.
    for (const PowerReportRow& row : power_report_rows()) {
        for (const int report : {row.raised, row.lowered}) {
            if (report == power_no_report)
                continue;
            EXPECT_NE(soundfx_entries.at(static_cast<std::size_t>(report)).text, "")
                << "report " << report << ", the power of consumer " << row.consumer;
        }
    }
}

}  // namespace
