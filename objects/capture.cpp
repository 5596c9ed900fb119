/*
 * Hands a captured object over to its captor and undoes the ties it had in its old role. Carried
 * fighters are cut loose and each object of the loaded regions is checked against the prize first,
 * while the prize still has its old race and side, because the hostility tests have to see it in
 * that role. Only then does it take the captor's race and side, lose its own relations, targets
 * and contacts, start its grace time and get announced.
 */
#include <cstdint>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/race_names.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "world/probes.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace {

constexpr int16_t capture_bay_lost = 4;
// Game minutes, so 30 hours; added to game_minute when a bay loses its craft.
constexpr int32_t capture_bay_resupply_minutes = 1800;
// Time after a capture during which damage does not make the prize abandoned again.
constexpr int32_t capture_grace_ms = 600000;
// Bits taken out of fx_flags on capture; bits outside this mask are kept.
constexpr uint8_t capture_cleared_fx = FX_TUBE_LOCKING | FX_FIRED | FX_TRANSITION | FX_UNTARGETABLE;
constexpr int capture_probe_report_kind = 6;

void capture_clear_link(dynamic*& link, const dynamic* prize)
{
    if (link == prize)
        link = nullptr;
}

int capture_record_count(int16_t count)
{
    return count > 0 ? count : 0;
}

// Turret and tube targets and contacts that name the prize are dropped; with all, every one.
void capture_clear_weapons_and_contacts(dynamic& holder, const dynamic* prize, bool all)
{
    // The pointer is taken by reference so that the holder's own entry is cleared. With all set,
    // prize is not looked at, so the caller may pass null for it.
    const auto drop = [prize, all](dynamic*& link) {
        if (all || link == prize)
            link = nullptr;
    };
    const ::objdef* const type = holder.objdef;
    for (int i = 0; type != nullptr && holder.turrets != nullptr && i < capture_record_count(type->turret_count); ++i)
        drop(holder.turrets[i].target);
    for (int i = 0; type != nullptr && holder.tubes != nullptr && i < capture_record_count(type->tube_count); ++i)
        drop(holder.tubes[i].target);
    // Entries are emptied in place and n_contacts stays as it is, so the contact list can hold
    // null entries afterwards.
    for (int i = 0; holder.contacts != nullptr && i < holder.n_contacts; ++i)
        drop(holder.contacts[i]);
}

// The prize's carried fighters lose their carrier; all but escorts flee.
void capture_cut_fighters_loose(dynamic& prize)
{
    for (int i = 0; prize.bays != nullptr && i < prize.n_fighters; ++i) {
        bay_entry& bay = prize.bays[i];
        dynamic* const craft = bay.craft;
        if (craft == nullptr)
            continue;
        craft->launcher = nullptr;
        bay.state = capture_bay_lost;
        // The absolute game minute is stored, not a countdown: a loss at minute 1000 gives 2800.
        bay.word = game_minute + capture_bay_resupply_minutes;
        if (craft->order != ORDER_ESCORT)
            craft->flee(nullptr);
        bay.craft = nullptr;
    }
}

// What one object of the world held of the prize in its old role.
void capture_cut_references(dynamic& holder, dynamic* prize, const dynamic* captor)
{
    forget_in_relations(holder, prize);
    // Only a changed stance matters for orders and links. An enemy of the prize that is no enemy
    // of the captor gives up its order against it; a friend of the prize that is an enemy of the
    // captor lets go of all its links to it. With the same stance towards both, these stay.
    const bool hostile_to_prize = is_hostile(&holder, prize, false);
    const bool hostile_to_captor = is_hostile(&holder, captor, false);
    if (hostile_to_prize && !hostile_to_captor)
        capture_clear_link(holder.order_target, prize);
    if (holder.get_target() == prize)
        holder.set_target(nullptr);
    if (!hostile_to_prize && hostile_to_captor) {
        capture_clear_link(holder.launcher, prize);
        capture_clear_link(holder.escort_target, prize);
        capture_clear_link(holder.dock_target, prize);
        capture_clear_link(holder.towing, prize);
        capture_clear_link(holder.towed_by, prize);
        capture_clear_link(holder.tow_goal, prize);
        // A follower would be left without anyone to follow, so it loses its leader and gets a new
        // order in the same step.
        if (holder.leader == prize) {
            holder.leader = nullptr;
            holder.order = ORDER_SAD;
        }
    }
    capture_clear_weapons_and_contacts(holder, prize, false);
}

void capture_free_relations(dynamic& object)
{
    // The head moves on before the node is deleted, so the list never starts at freed memory and
    // ends as null.
    while (object.relations != nullptr) {
        relation_node* const node = object.relations;
        object.relations = node->next;
        delete node;
    }
}

void capture_announce(const dynamic& prize, const dynamic& captor)
{
    status_text_format("%s %s", object_display_name(&prize), text_lookup("CAPTURED"));
    comm_message(0, status_text, "BEEP12.WAV", 1500, 15, 0, "BEEP12.WAV");
    status_text_format("%s %s %s (%s/%s)", object_display_name(&prize), text_lookup("CAPTURED_BY"),
                       object_display_name(&captor), race_name(captor.race), caste_name(captor.side));
    probe_report_region(capture_probe_report_kind, prize.region);
}

}  // namespace

void dynamic::capture(dynamic* captor)
{
    // Hostility from either side is enough. Between friends the fighters keep their carrier.
    if (is_hostile(this, captor, false) || is_hostile(captor, this, false))
        capture_cut_fighters_loose(*this);
    for (::region* loaded = loaded_regions; loaded != nullptr; loaded = loaded->next) {
        for (dynamic* holder = loaded->objects; holder != nullptr; holder = holder->next)
            capture_cut_references(*holder, this, captor);
    }
    // Must come after the loop above, which compares the prize's old allegiance with the captor's.
    race = captor->race;
    side = captor->side;
    towing = nullptr;
    derelict = 0;
    fx_flags = static_cast<uint8_t>((fx_flags & ~capture_cleared_fx) | FX_INIT_MARK);
    integrity_low = 100;
    capture_free_relations(*this);
    capture_clear_weapons_and_contacts(*this, nullptr, true);
    capture_timer = capture_grace_ms;
    capture_announce(*this, *captor);
}
