// The label of a station service stays on screen only while the player's person is being served.
#include <gtest/gtest.h>

#include "ai/station_service.h"
#include "objects/dynamic.h"
#include "objects/object_update_steps.h"
#include "support/tactical_kit.h"

namespace {

constexpr int service_label_player_slot = 66;
constexpr const char* service_label_text = " TREATMENT COMPLETED ";

TEST(PersonServiceLabelTest, TheUpdateClearsTheLabelOnlyForThePlayerWithNoServiceRunning)
{
    test_support::TacticalKit kit;
    dynamic* const player =
        kit.make_slot(service_label_player_slot, test_support::TACTICAL_PERSON, kit.surface(), vec3d{0.0, 0.0, 0.0});
    dynamic* const soldier = kit.make(test_support::TACTICAL_PERSON, kit.surface(), vec3d{5.0, 0.0, 0.0});
    struct Case {
        const char* name;
        dynamic* person;
        const char* label_after;
    };
    const Case cases[] = {
        {"the player's person, service over", player, nullptr},
        {"another person", soldier, service_label_text},
    };
    for (const Case& c : cases) {
        // Neither person has a service running, so only the slot separates the two cases.
        c.person->fp_busy = 0;
        // Set again for each case, because the player's case leaves the label null.
        fp_service_label = service_label_text;
        update_person(*c.person, test_support::tactical_frame_ms);
        // This compares pointers, not characters. It holds because the label and the expected
        // value both come from the same constant.
        EXPECT_EQ(fp_service_label, c.label_after) << c.name;
    }
    // The label is a global and the second case leaves text in it, so it is cleared for whatever
    // test runs next.
    fp_service_label = nullptr;
}

}  // namespace
