// A new profile's game starts at Terra Station, in the Harbour zone of Terra's surface: the second
// display's location page names the site, the zone and the scene there. With the zone renamed in
// the data the same start names the new zone, so the page shows what the data holds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/page_text.h"
#include "support/data_file_edits.h"

namespace {

// The second display's inside at 1024 x 768.
constexpr test_support::FrameArea site_display{5, 552, 312, 758};

// The location page's rows on a planet below the planet's, by their labels: the site (its race
// and caste), the zone, the scene and the position. (Two letters of the planet's label touch.)
constexpr size_t site_first_row = 1;
const char* const site_labels[] = {"REGION:", "MZONE:", "SCENE:", "POSITION:"};
constexpr size_t site_row = 0;
constexpr size_t zone_row = 1;

// What the location page was read to show.
struct site_reading {
    bool read = false;
    std::string site;
    std::string zone;
    test_support::GlyphAlphabet alphabet;
};

site_reading read_site_page(const std::string& ppm)
{
    site_reading reading;
    const std::vector<test_support::TextRow> rows =
        test_support::text_rows(test_support::frame_pixels(ppm), site_display);
    if (rows.size() < site_first_row + std::size(site_labels))
        return reading;
    const auto labelled = [&](size_t label) -> const test_support::TextRow& { return rows[site_first_row + label]; };
    for (size_t i = 0; i < std::size(site_labels); ++i)
        if (!reading.alphabet.learn(labelled(i), site_labels[i]))
            return reading;
    reading.site = reading.alphabet.read(labelled(site_row), std::strlen(site_labels[site_row]));
    reading.zone = reading.alphabet.read(labelled(zone_row), std::strlen(site_labels[zone_row]));
    reading.read = true;
    return reading;
}

// Lbases.ini's zone column, padded to its width.
std::string site_zone_column(const std::string& zone)
{
    constexpr size_t width = 32;
    return zone + std::string(width - zone.size(), ' ');
}

std::string site_upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

constexpr const char* site_demo_zone = "Harbour";

// The demo zone's name, or another the test gives it in both files that name it.
class SurfaceSiteSmoke : public testing::TestWithParam<const char*> {};

TEST_P(SurfaceSiteSmoke, TheLocationPageNamesTheSiteAndTheZoneOfTheStart)
{
    const std::string zone = GetParam();
    test_support::DemoGameRun run;
    if (zone != site_demo_zone) {
        const std::filesystem::path data = run.dir().path();
        ASSERT_TRUE(test_support::replace_in_data_file(data / "data" / "terrain" / "ptedefs.ini",
            std::string("[mzone] ") + site_demo_zone + " ", "[mzone] " + zone + " "));
        ASSERT_TRUE(test_support::replace_in_protected_file(data / "lbases.ini", site_zone_column(site_demo_zone),
            site_zone_column(zone)));
    }
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");

    // N gives the second display the focus on its radar page, then steps to the waypoint and the
    // location page. A zone query that finds nothing waits a second before it looks again.
    for (int press = 0; press < 3; ++press)
        run.script().press_key(test_support::scan::n);
    site_reading shown;
    const bool named = run.wait_for_new_frame([&](const std::string& ppm) {
        shown = read_site_page(ppm);
        return shown.read && !shown.alphabet.may_show(shown.zone, "NONE");
    });
    EXPECT_TRUE(named) << "no location page naming a zone";
    EXPECT_TRUE(shown.alphabet.may_show(shown.zone, site_upper(zone))) << "zone read as " << shown.zone;
    // The demo site's race and caste.
    EXPECT_TRUE(shown.alphabet.may_show(shown.site, "TER/MIL")) << "site read as " << shown.site;
    EXPECT_EQ(test_support::log_line(run.dir().read("game_debug.log"), "Cannot locate MZONE"), "");

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

INSTANTIATE_TEST_SUITE_P(Zones, SurfaceSiteSmoke, testing::Values(site_demo_zone, "Pier"));

}  // namespace
