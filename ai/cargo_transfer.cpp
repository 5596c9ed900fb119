// Moving cargo between two objects, and the player's craft dropping theirs as a pod.
#include <algorithm>
#include <array>
#include <cstdio>

#include "ai/ai_links.h"
#include "ai/cargo_manifest.h"
#include "core/diagnostics.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/launch_kinds.h"
#include "objects/object_names.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"

namespace {

constexpr int transfer_first_shuttle = 17;
constexpr int transfer_last_shuttle = 32;
constexpr int transfer_first_vehicle = 33;
constexpr int transfer_last_vehicle = 48;
// The ship computer speaks with no voice, after a second, at this priority.
constexpr int transfer_report_delay = 1000;
constexpr int transfer_report_colour = 15;
// Set beside the craft on its +x side.
constexpr int transfer_pod_kind = LAUNCH_BESIDE_PLUS_X + 1;

struct transfer_hold {
    int16_t* counts;      // the craft's record in the player record
    int32_t free_load;
    int number;           // shuttle or vehicle number from 1
    const char* format;   // "SC-%d: %s" or "OV-%d: %s"
};

// The player's shuttle or ground vehicle that loads by unit and load; false for others.
bool transfer_hold_of(const dynamic& craft, transfer_hold& hold)
{
    if (gamer == nullptr)
        return false;
    if (craft.slot >= transfer_first_shuttle && craft.slot <= transfer_last_shuttle) {
        const int a = craft.slot - transfer_first_shuttle;
        hold = {gamer->shuttles[a].cargo, gamer->shuttleFreeLoad(a), a + 1, "SC-%d: %s"};
        return true;
    }
    if (craft.slot >= transfer_first_vehicle && craft.slot <= transfer_last_vehicle) {
        const int a = craft.slot - transfer_first_vehicle;
        hold = {gamer->vehicles[a].cargo, gamer->vehicleFreeLoad(a), a + 1, "OV-%d: %s"};
        return true;
    }
    return false;
}

void transfer_report(const transfer_hold& hold, const char* key)
{
    char text[128];
    std::snprintf(text, sizeof text, hold.format, hold.number, text_lookup(key));
    comm_message(0, text, nullptr, transfer_report_delay, transfer_report_colour, 0);
}

int transfer_unit_size(int item)
{
    return item_defs != nullptr && item >= 0 && item < item_def_count ? item_pack_size(item_defs[item]) : 0;
}

// Unit by unit while the load allows; false when the hold filled up first.
bool transfer_load_units(dynamic& craft, dynamic& source, transfer_hold& hold)
{
    for (int i = 0; i < source.n_cargo; ++i) {
        cargo_entry& entry = source.cargo[i];
        if (entry.item < 0 || entry.item >= item_def_count)
            continue;
        const int size = transfer_unit_size(entry.item);
        while (entry.count > 0) {
            if (hold.free_load - size < 0) {
                transfer_report(hold, "DYN_AI_FULL");
                if (&craft != player_craft)
                    craft.return_to_base();
                return false;
            }
            --entry.count;
            hold.free_load -= size;
            ++hold.counts[entry.item];
        }
    }
    transfer_report(hold, "DYN_AI_LOADED");
    return true;
}

bool transfer_into_hold(dynamic& craft, dynamic& source, transfer_hold& hold)
{
    if (source.is_civilian_person())
        cargo_compact(source);
    if (source.cargo == nullptr || source.n_cargo == 0) {
        transfer_report(hold, "DYN_AI_EMPTY");
        return true;
    }
    return transfer_load_units(craft, source, hold);
}

// The source's items first..last (the persons aboard, never moved as cargo) are taken out of the
// manifest and kept for the source; false when there were none.
bool transfer_keep_range(std::array<int16_t, item_def_count>& kept, int first, int last)
{
    kept.fill(0);
    if (first == 0 || last == 0 || first < 0)
        return false;
    bool any = false;
    for (int item = first; item <= std::min(last, item_def_count - 1); ++item) {
        kept[item] = cargo_manifest[item];
        any = any || kept[item] != 0;
    }
    cargo_manifest_clear_range(first, last);
    return any;
}

// Everything of the source but the kept range goes to the object; what a compact list cannot take
// stays behind. False when the source keeps anything.
bool transfer_through_manifest(dynamic& object, dynamic& source, int first, int last)
{
    cargo_manifest_clear();
    source.cargo_gather();
    std::array<int16_t, item_def_count> kept;
    const bool persons_stay = transfer_keep_range(kept, first, last);
    object.cargo_gather();
    object.cargo_store();
    const int held = object.n_cargo;
    const bool overflow = object.cargo != nullptr && cargo_manifest_kinds() > held;
    if (overflow) {
        cargo_manifest_drop_first_kinds(held);
        if (debug_log != nullptr)
            std::fprintf(debug_log, "%s: %s\n", object_display_name(&object), text_lookup("DYN_AI_FULL"));
    } else {
        cargo_manifest_clear();
    }
    for (int item = 0; item < item_def_count; ++item)
        cargo_manifest[item] = static_cast<int16_t>(cargo_manifest[item] + kept[item]);
    source.cargo_store();
    return !overflow && !persons_stay;
}

}  // namespace

void dynamic::transfer_cargo(dynamic* other, int first_item, int last_item)
{
    if (!ai_is_live(other))
        return;
    transfer_hold hold{};
    const bool all_moved = transfer_hold_of(*this, hold) ? transfer_into_hold(*this, *other, hold)
                                                          : transfer_through_manifest(*this, *other, first_item, last_item);
    if (all_moved && ai_type_code(*other) == OBJTYPE_CARGO)
        other->vanish();
}

// Unloading at a waypoint: the player's shuttle or ground vehicle drops its cargo as a pod.
void dynamic::deliver_cargo()
{
    drop_cargo_pod(*this);
}

void drop_cargo_pod(dynamic& craft)
{
    transfer_hold hold{};
    if (!transfer_hold_of(craft, hold) || craft.region == nullptr)
        return;
    if (std::none_of(hold.counts, hold.counts + item_def_count, [](int16_t n) { return n != 0; }))
        return;
    // The pod comes out first: the hold keeps its cargo when none can be launched.
    dynamic* const pod = craft.launch(craft.region, transfer_pod_kind, 0, nullptr, 0, "CARGO2.3D", 1.0f, -1);
    if (pod == nullptr)
        return;
    cargo_manifest_clear();
    for (int item = 0; item < item_def_count; ++item) {
        cargo_manifest[item] = std::max<int16_t>(hold.counts[item], 0);
        hold.counts[item] = 0;
    }
    pod->hold();
    pod->cargo_store();
}
