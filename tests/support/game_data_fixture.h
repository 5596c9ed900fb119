// Definition files of the game data in a temporary data directory (the working directory while
// the test runs), with every table of the navigation chart, launch bases, loadouts, sound texts
// and markets emptied again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/launch_bases.h"
#include "core/loadouts.h"
#include "core/nav_chart.h"
#include "core/sound_texts.h"
#include "ship/markets.h"
#include "support/definition_files.h"

inline void free_game_data_tables()
{
    soundfx_free();
    navdata_free();
    nav_chart_free();
    planet_station_marks.clear();
    planet_starbase_marks.clear();
    launch_bases_free();
    loadouts_free();
    markets.clear();
}

class GameDataFixture : public testing::Test {
protected:
    void TearDown() override { free_game_data_tables(); }

    void write_signed(const std::string& name, std::string_view content) const { files.sign(name, content); }

    // Makes the files written so far visible through the file layer.
    void mount() const { ASSERT_TRUE(files.start()); }

    std::string fatal_log() const { return files.dataErrors(); }

    test_support::DefinitionFiles files;
    const test_support::TempDir& dir = files.dir();
};

// A line of blanks with each text placed at its column.
inline std::string columns_line(std::initializer_list<std::pair<std::size_t, std::string_view>> fields)
{
    std::string line;
    for (const auto& [column, text] : fields) {
        if (line.size() < column + text.size())
            line.resize(column + text.size(), ' ');
        line.replace(column, text.size(), text);
    }
    return line;
}
