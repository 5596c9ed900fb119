// The demo's display texts give every radio call of the fighter pilots its message group and a
// text for each of its variants: a call without them is never heard.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/text_table.h"
#include "support/game_process.h"

namespace {

TEST(DemoPilotCalls, EveryCallHasItsGroupAndATextForEachVariant)
{
    const std::string language = (test_support::demo_data_dir() / "data" / "LANGUAGE.LNG").string();
    ASSERT_EQ(text_table_load_file(language.c_str()), 0) << language;
    for (const char* call : {"PILOT_LOCK", "PILOT_DETECT_INCOMING", "PILOT_MISSED", "PILOT_JUMPING",
                             "PILOT_TARGET_JUMPING", "PILOT_RTB1", "PILOT_PLANETFALL", "PILOT_SPACEBOUND",
                             "PILOT_KILL", "PILOT_BAILOUT", "PILOT_CRITICAL_SYSTEMS"}) {
        SCOPED_TRACE(call);
        int group = 0;
        int variants = 0;
        ASSERT_EQ(std::sscanf(text_lookup(call), "%d,%d", &group, &variants), 2);
        ASSERT_GT(group, 0);
        ASSERT_GT(variants, 0);
        for (int variant = 0; variant < variants; ++variant) {
            char key[24];
            std::snprintf(key, sizeof key, "PILOT_MSG%02d%c", group, 'A' + variant);
            EXPECT_NE(std::string(text_lookup(key)), key) << "no text for " << key;
        }
    }
    text_table_free();
}

}  // namespace
