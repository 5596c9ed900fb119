// The tactical map's option flags and filter come back from a save; a value with a bit that no
// option has loads as the start value, and the load says so in the debug log.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "mission/save_file.h"
#include "mission/save_file_globals.h"
#include "mission/save_file_staging.h"
#include "support/object_kit.h"
#include "support/save_world.h"
#include "world/tacops_state.h"

namespace {

// Sends the two map globals through a full save and load. They outlive the fixture, so each test
// must leave them as it found them.
class SavedMapOptionsTest : public testing::Test {
protected:
    void SetUp() override { world_.populate(); }

    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so changed options do not leak into later
        // tests.
        tacops_flags = kept_flags_;
        tacops_filter = kept_filter_;
    }

    // Saves the world with these options, empties it and loads the file back.
    void save_and_reload(int32_t flags, int32_t filter)
    {
        tacops_flags = flags;
        tacops_filter = filter;
        const std::vector<uint8_t> image = save_file_image();
        // Cleared after the image is taken, so a nonzero value seen later was put there by the
        // load and is not left over from the save.
        tacops_flags = 0;
        tacops_filter = 0;
        world_.empty();
        const std::unique_ptr<saved_world> decoded = save_file_decode(image);
        ASSERT_NE(decoded, nullptr);
        save_file_apply(*decoded);
    }

    test_support::SaveWorld world_;
    // Initialised when the fixture is constructed, before SetUp and the test body can change the
    // globals.
    const int32_t kept_flags_ = tacops_flags;
    const int32_t kept_filter_ = tacops_filter;
};

TEST_F(SavedMapOptionsTest, OptionsWithAnUnknownBitLoadAsTheirStartValues)
{
    struct Case {
        const char* what;
        int32_t flags;
        int32_t filter;
        int32_t loaded_flags;
        int32_t loaded_filter;
        const char* logged;
    };
    // 0x7FF is the low 11 bits and 0x7FFFFF the low 23, so 0x800 and 0x800000 are the first bits
    // past them. A bad value is replaced whole, not masked: -1 masked would give 0x7FF, but the
    // start value is expected. Each bad row spoils one value only, and the other must still load
    // as saved.
    const Case cases[] = {
        {"every known bit", 0x7FF, 0x7FFFFF, 0x7FF, 0x7FFFFF, nullptr},
        {"no bit", 0, 0, 0, 0, nullptr},
        {"a flag past the last option", 0x800, 0x10, tacops_flags_start, 0x10,
         "Save file: tactical map flags 0x800 out of range, 0x3F used"},
        {"negative flags", -1, 0x10, tacops_flags_start, 0x10,
         "Save file: tactical map flags 0xFFFFFFFF out of range, 0x3F used"},
        {"a filter class past the last", 0x1, 0x800000, 0x1, tacops_filter_start,
         "Save file: tactical map filter 0x800000 out of range, 0x7F7FFD used"},
        {"negative filter", 0x1, INT32_MIN, 0x1, tacops_filter_start,
         "Save file: tactical map filter 0x80000000 out of range, 0x7F7FFD used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case and before the load, so a message from an earlier case cannot
        // satisfy this one.
        const test_support::CapturedDebugLog log(1);
        save_and_reload(c.flags, c.filter);
        EXPECT_EQ(tacops_flags, c.loaded_flags);
        EXPECT_EQ(tacops_filter, c.loaded_filter);
        const std::string text = log.text();
        // A row without a message only forbids lines about the tactical map; other log output is
        // allowed.
        if (c.logged != nullptr)
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("tactical map"), std::string::npos) << text;
    }
}

}  // namespace
