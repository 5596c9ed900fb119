/*
 * Makes carrier-launched objects give up their attack, singly or by group key: each heads for its
 * launcher, or flees if it has none, and one with no positive slot whose launcher has bays also
 * passes on its leadership, reports the break and has its bay entry marked as recalled.
 */
#include "ai/break_off.h"

#include "ai/ai_links.h"
#include "ai/pilot_reports.h"
#include "core/region_table.h"

namespace {

constexpr int32_t break_carrier_launched = 0x20;
constexpr int16_t break_bay_out = 1;
constexpr int16_t break_bay_recalled = 2;

// The launcher's first bay entry that carries the object is recalled.
void break_recall_bay(const dynamic& o)
{
    dynamic& home = *o.launcher;
    for (int j = 0; home.bays != nullptr && j < home.n_fighters; ++j) {
        // Only an entry still marked as out is changed, so other states are not overwritten.
        if (home.bays[j].craft == &o && home.bays[j].state == break_bay_out) {
            home.bays[j].state = break_bay_recalled;
            return;
        }
    }
}

}  // namespace

void dynamic::break_off()
{
    if (!ai_type_has(*this, break_carrier_launched))
        return;
    order_param = 0;
    order_param2 = 0;
    if (launcher == nullptr) {
        flee(nullptr);
        return;
    }
    return_to_base();
    // Tested again after return_to_base because the lines below dereference the launcher.
    if (launcher == nullptr) {
        flee(nullptr);
        return;
    }
    if (slot > 0 || launcher->bays == nullptr)
        return;
    pass_leadership();
    pilots_report_target(*this, "PILOT_TARGET_BREAK", false);
    break_recall_bay(*this);
}

void objects_break_off(int key)
{
    for (int r = 0; r < region_count; ++r) {
        for (dynamic* object = regions[r].objects; object != nullptr; object = object->next) {
            if (object->group_key == key)
                object->break_off();
        }
    }
}
