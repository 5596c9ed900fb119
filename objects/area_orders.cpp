#include <cstdint>
#include <new>

#include "core/diagnostics.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "mission/script_ids.h"
#include "mission/script_triggers.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "world/relations.h"

namespace {

// A leg counts as reached within three times this plus the radii.
constexpr float area_leg_reach = 25000.0f;
constexpr int32_t area_linger_ms = 30000;
constexpr int32_t area_quarry_linger_ms = 15000;
constexpr int16_t area_cargo_pod_type = OBJTYPE_CARGO;
constexpr int area_shuffle_swaps = 8;
// Launched beside the layer, behind it along -x.
constexpr int area_launch_kind_mine = 10;
constexpr int area_weapon_dropped = 8;
// The designation's weapon slot that names mine launcher 0.
constexpr int area_first_mine_slot = 20;

bool area_is_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

int area_type_code(const dynamic& object)
{
    return object.objdef != nullptr ? object.objdef->type : -1;
}

// Gates, fields, wormholes and the like are legs; planets, black holes and debris are not.
bool area_item_is_leg(const region_item& item)
{
    if (item.rep_object == nullptr)
        return false;
    switch (item.type) {
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 11:
        return true;
    default:
        return false;
    }
}

// The nearest active, visible, unheld object of the hunted type in the sweeper's region. The
// distances are compared in full: positions reach far beyond a 32-bit metre count.
dynamic* area_find_quarry(const dynamic& sweeper)
{
    dynamic* best = nullptr;
    double best_distance = 0.0;
    const bool sees_cloaked = sweeper.cloak_ready();
    for (dynamic* candidate = sweeper.region->objects; candidate != nullptr; candidate = candidate->next) {
        if (area_type_code(*candidate) != sweeper.order_param || candidate->status != STATUS_ACTIVE ||
            (candidate->is_cloaked() && !sees_cloaked) || candidate->towed_by != nullptr)
            continue;
        vec3d offset;
        vec3d_sub(offset, candidate->pos, sweeper.pos);
        const double distance = vec3d_length(offset);
        if (best == nullptr || distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

// While lingering at a leg a sweeper hunts its quarry, and lingers on while the quarry lives.
void area_sweep_linger(dynamic& sweeper)
{
    if (sweeper.order_target == nullptr) {
        if (sweeper.region == nullptr)
            return;
        dynamic* const quarry = area_find_quarry(sweeper);
        if (quarry == nullptr)
            return;
        sweeper.order_target = sweeper.set_target(quarry);
        if (sweeper.order_param == area_cargo_pod_type) {
            // Pods are collected, not fought.
            sweeper.ai_state = AI_STATE_COLLIDE;
        } else {
            alliance_link(&sweeper, quarry, true);
            sweeper.ai_state = AI_STATE_PURSUE;
        }
        return;
    }
    if (area_is_live(sweeper.order_target) && area_type_code(*sweeper.order_target) == sweeper.order_param)
        sweeper.sweep_timer = area_quarry_linger_ms;
}

bool area_leg_reached(const dynamic& object)
{
    const float r = object.radius + area_leg_reach + (object.order_target != nullptr ? object.order_target->radius : 0.0f);
    const float arrive_range = object.objdef != nullptr ? object.objdef->arrive_range : 0.0f;
    return object.goal_range < arrive_range || object.goal_range < 3.0f * r;
}

// A computer-driven layer drops a leech or crab mine from its own hull.
dynamic* area_launch_mine(dynamic& layer)
{
    const char* const model = (game_rand() & 1) != 0 ? "MINE_LEECH.3D" : "MINE_CRAB.3D";
    return layer.launch(layer.region, area_launch_kind_mine, 0, nullptr, 0, model, 1.0f, -1);
}

// The command craft drops the mine of its first loaded launcher through its weapon release.
dynamic* area_drop_mine(dynamic& craft)
{
    craft_control* const control = craft_control_of(&craft);
    if (gamer == nullptr || control == nullptr || control->mtd_states == nullptr)
        return nullptr;
    for (int i = 0; i < gamer_launchers; ++i) {
        if (gamer->decoyItem(i) == no_item)
            continue;
        lock_record& designation = control->mtd_states[0];
        const uint8_t kept = designation.weapon_slot;
        designation.weapon_slot = static_cast<uint8_t>(area_first_mine_slot + i);
        dynamic* const mine = craft.fire_weapon(area_weapon_dropped);
        designation.weapon_slot = kept;
        return mine;
    }
    return nullptr;
}

void area_lay_mine(dynamic& layer)
{
    dynamic* const mine = layer.is_command_craft() ? area_drop_mine(layer) : area_launch_mine(layer);
    if (mine == nullptr)
        return;
    mine->hold();
    // Five minutes to just under half an hour.
    mine->life_ms = (game_rand() % 25000 + 5000) * 60;
}

void area_leg_arrived(dynamic& object)
{
    script_fire_reach(&object, script_id_of(object.region, object.get_goal()), 0);
    object.order_target = object.set_target(nullptr);
    object.ai_state = AI_STATE_HALT;
    if (object.order == ORDER_LAY)
        area_lay_mine(object);
    else
        object.sweep_timer = area_linger_ms;
}

// Objects that keep their area order when they run out of legs.
bool area_stays_on_order(const dynamic& object)
{
    return area_type_code(object) == OBJTYPE_PROBE || object.is_command_craft() || object.has_script_id() ||
           object.leader != nullptr;
}

void area_next_leg(dynamic& object)
{
    if (object.list_word_b == 0)
        object.build_sweep_list();
    if (area_type_code(object) == OBJTYPE_PROBE && object.list_word_c >= object.list_word_b)
        object.list_word_c = 0;
    // The present region's legs are taken once more at most once per step, so a region whose
    // list holds no object cannot keep the step going round.
    bool present_region_again = false;
    for (;;) {
        if (object.list_word_c < object.list_word_b) {
            if (object.objdef != nullptr)
                object.speed_set = static_cast<float>(object.objdef->vcruise);
            dynamic* const leg = object.order_list[object.list_word_c++];
            if (leg == nullptr)
                continue;
            object.order_target = object.set_target(leg);
            object.ai_state = AI_STATE_COLLIDE;
            return;
        }
        if (object.n_known_regions == 0) {
            object.list_word_c = 0;
            if (!area_stays_on_order(object))
                object.return_to_base();
            return;
        }
        object.list_word_a = static_cast<int16_t>(object.list_word_a + 1);
        if (object.list_word_a >= object.n_known_regions)
            object.list_word_a = 0;
        const int next = object.known_regions[object.list_word_a];
        if (next == region_count) {
            if (present_region_again)
                return;
            present_region_again = true;
            object.list_word_c = 0;
            continue;
        }
        if (next >= 0 && next < region_count)
            object.nav_region = regions[next].index;
        return;
    }
}

}  // namespace

void dynamic::area_order_step()
{
    if (order == ORDER_DOCK)
        return;
    if (sweep_timer > 0) {
        if (order == ORDER_SWEEP)
            area_sweep_linger(*this);
        return;
    }
    if (nav_region >= 0)
        return;
    if (ai_state == AI_STATE_COLLIDE) {
        if (area_leg_reached(*this))
            area_leg_arrived(*this);
        return;
    }
    area_next_leg(*this);
}

void dynamic::build_sweep_list()
{
    route_lists_free();
    int16_t count = 0;
    for (int i = 0; region != nullptr && i < region->item_count; ++i)
        count = static_cast<int16_t>(count + (area_item_is_leg(region->items[i]) ? 1 : 0));
    if (count != 0) {
        order_list = new (std::nothrow) dynamic*[static_cast<size_t>(count)];
        if (order_list == nullptr)
            alloc_failed(".\\dyn_gen", 6077);
        int16_t stored = 0;
        for (int i = 0; i < region->item_count; ++i) {
            if (area_item_is_leg(region->items[i]))
                order_list[stored++] = region->items[i].rep_object;
        }
        for (int swap = 0; swap < area_shuffle_swaps; ++swap) {
            const int a = game_rand() % count;
            const int b = game_rand() % count;
            if (a != b) {
                dynamic* const kept = order_list[a];
                order_list[a] = order_list[b];
                order_list[b] = kept;
            }
        }
    }
    list_word_b = count;
    list_word_c = 0;
}
