/*
 * Goes through craft slots 1 to 16 and has each deployed fighter that targets the given object
 * speak, or just the first.
 */
#include "ai/pilot_reports.h"

#include "objects/craft_slots.h"
#include "ship/pilot_chatter.h"

namespace {

constexpr int pilots_first_fighter = 1;
constexpr int pilots_last_fighter = 16;
constexpr uint8_t pilots_deployed = 1;

}  // namespace

void pilots_report_target(const dynamic& object, const char* key, bool first_only)
{
    if (craft_slots == nullptr)
        return;
    for (int s = pilots_first_fighter; s <= pilots_last_fighter; ++s) {
        const craft_slot& fighter = craft_slots[s];
        if (fighter.deploy_state != pilots_deployed)
            continue;
        // A slot carries two separate target fields; a match in either one is enough.
        if (fighter.craft_control::target != &object && fighter.dynamic::target != &object)
            continue;
        pilot_chatter(s, key);
        if (first_only)
            return;
    }
}
