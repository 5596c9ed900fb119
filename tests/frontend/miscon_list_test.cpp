// The scenario list's columns: file names, titles and their bracketed parts stay apart however long
// the names are, and keep their usual places when they fit.
#include "frontend/miscon_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ship/gamer.h"
#include "tests/frontend/ui_fixture.h"

namespace {

class MisconListTest : public frontend_test::UiTest {
protected:
    MisconListTest() { gamer = record_.get(); }
    ~MisconListTest() override
    {
        miscon.entries.clear();
        gamer = nullptr;
    }

    // The x where the text was last drawn and where it ends.
    std::pair<int, int> span(const std::string& text) const
    {
        const frontend_test::Text* const drawn = gfx.lastText(text);
        if (drawn == nullptr) {
            ADD_FAILURE() << "not drawn: " << text;
            return {0, 0};
        }
        return {drawn->x, drawn->x + static_cast<int>(text.size()) * gfx.charWidth};
    }

    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
};

TEST_F(MisconListTest, ColumnsMakeRoomForLongNamesAndKeepTheirPlacesOtherwise)
{
    struct Case {
        const char* what;
        int game_mode;
        std::vector<ScenarioEntry> entries;
        // Texts that must follow each other on one row without touching, left to right.
        std::vector<std::vector<std::string>> rows;
        // A text and the x it keeps.
        std::vector<std::pair<std::string, int>> fixed;
    };
    const Case cases[] = {
        {"instant action, long names",
            game_mode_instant_action,
            {{"IA_CONVOY.DES", "Convoy Raid [HARD]"}, {"IA_DOGFIGHT.DES", "A Very Long Dogfight Title [EASY]"}},
            {{"[IA_CONVOY]", "Convoy Raid", "[HARD]"}, {"[IA_DOGFIGHT]", "A Very Long Dogfight Title", "[EASY]"}},
            {{"[IA_CONVOY]", 105}}},
        {"instant action, short names",
            game_mode_instant_action,
            {{"IA01.DES", "Patrol [EASY]"}},
            {},
            {{"[IA01]", 105}, {"Patrol", 205}, {"[EASY]", 365}}},
        {"campaign listing an instant-action file",
            1,
            {{"CMDR_C0001.DES", "First Command"}, {"IA_CONVOY.DES", "Convoy Raid"}},
            {{"[IA_CONVOY]", "Convoy Raid"}},
            {}},
        {"campaign, no file names",
            1,
            {{"CMDR_C0001.DES", "First Command"}},
            {},
            {{"First Command", 115}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx.texts.clear();
        record_->gameMode = static_cast<int16_t>(c.game_mode);
        miscon.entries = c.entries;
        miscon.first_shown = 0;
        miscon.selected = 0;
        miscon_draw_list();
        for (const auto& row : c.rows) {
            for (std::size_t i = 1; i < row.size(); ++i)
                EXPECT_LT(span(row[i - 1]).second, span(row[i]).first) << row[i - 1] << " runs into " << row[i];
        }
        for (const auto& [text, x] : c.fixed)
            EXPECT_EQ(span(text).first, x) << text;
    }
}

}  // namespace
