// A crater in a planet's terrain outlives the quick save in the real program: the run that resumes
// the profile stamps it into the planet again. No weapon of the demo data can crater the ground, so
// the crater is written into the world save that the first run's profile carries; the second run
// resumes it and quick-saves, the third loads the quick save's slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/keyed_digest.h"
#include "support/demo_game_run.h"
#include "support/quick_save_resume.h"
#include "support/temp_dir.h"

namespace {

namespace scan = test_support::scan;

constexpr const char* crater_log_line = "Restamped ";

// The crater every region is given: the map's middle on a planet of four blocks, six cells.
constexpr double crater_u = 409600.0;
constexpr double crater_v = 409600.0;
constexpr float crater_cells = 6.0f;

// The save's region records, each with its crater list, follow the header, the format number and
// the regions' marker; the routes' marker ends them.
constexpr uint8_t header_end = 0x1A;
constexpr size_t format_bytes = 4;
constexpr size_t crater_bytes = 20;
constexpr size_t surface_mark_bytes = 30;
constexpr uint8_t routes_marker_length = 17;

// Walks the save image in place; a step past its end fails the walk.
class SaveCursor {
public:
    explicit SaveCursor(std::string& image) : image_(image) {}

    bool failed() const { return failed_; }
    size_t at() const { return at_; }
    bool at_end() const { return at_ >= image_.size(); }
    uint8_t peek() const { return at_end() ? 0 : static_cast<uint8_t>(image_[at_]); }

    void skip(size_t bytes)
    {
        failed_ = failed_ || at_ + bytes > image_.size();
        at_ = failed_ ? image_.size() : at_ + bytes;
    }
    template <class T>
    T read()
    {
        T value{};
        if (at_ + sizeof value <= image_.size())
            std::memcpy(&value, image_.data() + at_, sizeof value);
        skip(sizeof value);
        return value;
    }
    // A counted string: its length, the characters and a zero byte (none when empty).
    void skip_counted()
    {
        const uint8_t length = read<uint8_t>();
        skip(length == 0 ? 0 : length + 1u);
    }
    void skip_to_after(uint8_t byte)
    {
        const size_t found = image_.find(static_cast<char>(byte), at_);
        failed_ = failed_ || found == std::string::npos;
        at_ = failed_ ? image_.size() : found + 1;
    }

private:
    std::string& image_;
    size_t at_ = 0;
    bool failed_ = false;
};

template <class T>
std::string bytes_of(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Puts the crater at the front of every region's crater list (the player's planet among them);
// the number of regions, -1 when the image is not a save.
int add_crater_to_every_region(std::string& image)
{
    SaveCursor in(image);
    in.skip_to_after(header_end);
    in.skip(format_bytes);
    in.skip_counted();
    const std::string crater = bytes_of(crater_u) + bytes_of(crater_v) + bytes_of(crater_cells);
    int given = 0;
    while (!in.failed() && !in.at_end() && in.peek() != routes_marker_length) {
        if (in.read<uint8_t>() == 1) {
            while (!in.failed() && in.read<uint16_t>() != 0)
                in.skip(2);  // a damaged scene member's status and hit points
        }
        in.skip(2 + 4);  // flags, reserved word
        const size_t count_at = in.at();
        const int32_t craters = in.read<int32_t>();
        if (in.failed() || craters < 0)
            return -1;
        image.replace(count_at, 4, bytes_of(craters + 1));
        image.insert(in.at(), crater);
        in.skip(crater.size());
        ++given;
        in.skip(static_cast<size_t>(craters) * crater_bytes);
        const int32_t marks = in.read<int32_t>();
        if (marks < 0)
            return -1;
        in.skip(static_cast<size_t>(marks) * surface_mark_bytes);
    }
    return in.failed() || in.at_end() ? -1 : given;
}

// The profile file carries the world save at its end; the crater goes into it and the file is
// signed again. False when the file holds no world save.
bool add_crater_to_profile(const test_support::TempDir& dir, const std::filesystem::path& profile)
{
    const std::string file = dir.read(profile);
    if (file.size() <= static_cast<size_t>(digest_content_offset))
        return false;
    std::string content = file.substr(digest_content_offset);
    const size_t world_at = content.find("Save Game version: ");
    if (world_at == std::string::npos)
        return false;
    std::string world = content.substr(world_at);
    if (add_crater_to_every_region(world) < 1)
        return false;
    content.replace(world_at, std::string::npos, world);
    dir.write(profile, digest_sign_buffer(content));
    return true;
}

// L on the main menu resumes the profile from its save.
bool resume(test_support::DemoGameRun& run)
{
    if (!run.start_at_menu())
        return false;
    run.script().press_key(scan::l);
    return run.wait_for_log("Leaving restart()");
}

TEST(CraterSaveSmoke, APlanetKeepsItsCraterThroughTheQuickSaveAndTheResume)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);  // leaving writes the profile
    ASSERT_TRUE(add_crater_to_profile(run.dir(), "save/player0.sgd"));

    // Before the save: the resumed planet gets the crater.
    ASSERT_TRUE(resume(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log(crater_log_line)) << run.dir().read("game_debug.log");
    const std::string before = test_support::log_line(run.dir().read("game_debug.log"), crater_log_line);
    EXPECT_EQ(before.rfind("Restamped 1 crater marks on ", 0), 0u) << before;
    ASSERT_TRUE(test_support::quick_save(run)) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);

    // After the resume of the quick save: the same crater on the same planet.
    ASSERT_TRUE(test_support::resume_quick_save(run)) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log(crater_log_line)) << run.dir().read("game_debug.log");
    EXPECT_EQ(test_support::log_line(run.dir().read("game_debug.log"), crater_log_line), before);
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
