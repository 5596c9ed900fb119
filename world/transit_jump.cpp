#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "draw/scene_setup.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "sound/frame_sound.h"
#include "world/command_state.h"
#include "world/nav_route.h"
#include "world/region_entry_point.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/transit_craft.h"
#include "world/transitions.h"

namespace {

constexpr int jump_message_flags = 15;

// The key a gate shares with its exit item in the destination region, as the region file gives it.
int16_t jump_link_key(const region_item& item)
{
    return item.file_word;
}

// Where the jump leads: the named region (nulspace without a name), a gate's or wormhole's
// first link, one of a flux field's links, or with a single link the last space region.
region* jump_destination(const dynamic& object, const region_item* item, const char* name)
{
    if (item == nullptr)
        return find_region(name != nullptr ? name : "nulspace");
    if (item->type == REGION_ITEM_FLUXFIELD)
        return item->link_count > 1 ? item->links[game_rand() % item->link_count] : object.birth_region;
    return item->links[0];
}

// The first item of the destination that shares the gate's key; the item count when none does.
int jump_exit_item(const region& destination, const region_item* item)
{
    if (item == nullptr)
        return -1;
    for (int i = 0; i < destination.item_count; ++i) {
        if (jump_link_key(destination.items[i]) == jump_link_key(*item))
            return i;
    }
    return destination.item_count;
}

void jump_say(int speaker, const char* text, const char* voice, int delay_ms)
{
    comm_message(speaker, text, voice, delay_ms, jump_message_flags, 0);
}

// A probe of the command craft that jumped: it counts the jump, stops at the end of its range
// and halts either way.
void jump_probe(dynamic& object)
{
    for (probe_slot& probe : craft_slots[0].probe_slots) {
        if (probe.object != &object)
            continue;
        queue_sound("DVV17.WAV", 4000);
        // launch_word is cleared at launch and counts the probe's jumps.
        ++probe.launch_word;
        if (probe.launch_word >= probe.range()) {
            probe.launch_word = probe.range();
            object.set_disabled(true);
            object.effects_stop();
            object.start_sos_timer();
        }
        object.ai_state = AI_STATE_HALT;
        jump_say(4, text_lookup("DVV82KNO"), "DVV82KNO.WAV", 500);
        return;
    }
}

void jump_flash(const region* from, const region* to, const region_item* item)
{
    const region* const shown = map_region != nullptr ? map_region : (player_craft != nullptr ? player_craft->region : nullptr);
    if (item != nullptr && (from == shown || to == shown))
        screen_flash(item->type - REGION_ITEM_JUMPGATE + 1);
}

// The command craft on its way to a navigation goal takes the next gate as its target.
void jump_follow_route(dynamic& craft, region* destination)
{
    if (craft.slot != 0 || craft.nav_region < 0)
        return;
    if (destination->index == craft.nav_region) {
        craft.nav_region = -1;
        return;
    }
    hud_route_sync_index();
    dynamic* const gate = craft.route_next_gate(craft.region, &regions[craft.nav_region]);
    craft.goal_object = gate;
    if (gate == nullptr) {
        craft.nav_region = -1;
        return;
    }
    craft_control& control = craft_slots[0];
    control.target = gate;
    control.mfd_focus = 1;
    control.mfd2_page = 1;
    craft.ai_state = AI_STATE_COLLIDE;
}

void jump_announce_arrival(const region& destination, const region_item* item)
{
    comm_messages_flush();
    if (item != nullptr)
        init_stars();
    queue_sound("DVV8.WAV", 2000);
    jump_say(0, text_lookup("DVV82CNO"), "DVV82CNO.WAV", 1000);
    status_text_format("%s/%s...", destination.prefix_name != nullptr ? destination.prefix_name : "",
                       region_display_name(region_name(&destination)));
    jump_say(0, status_text, nullptr, 1000);
    status_text_format("%s %s %s", text_lookup("TRANSIT_QUAD_PREFIX"),
                       destination.quadrant_name != nullptr ? destination.quadrant_name : "",
                       text_lookup("TRANSIT_QUAD_POSTFIX"));
    jump_say(0, status_text, nullptr, 1000);
}

void jump_announce_nulspace()
{
    queue_sound("DVV15.WAV", 2000);
    jump_say(2, text_lookup("TRANSIT_IN_NULLSPACE1"), "DVV81TFO.WAV", 750);
    jump_say(2, text_lookup("TRANSIT_IN_NULLSPACE2"), nullptr, 750);
}

}  // namespace

void transit_hyper_jump(dynamic* object, region_item* item, const char* region_name)
{
    if (object == nullptr || (item != nullptr && (item->links == nullptr || item->link_count <= 0)))
        return;
    region* const destination = jump_destination(*object, item, region_name);
    // A name that names no region has been reported by find_region; the object stays.
    if (destination == nullptr)
        return;
    region_load(destination, true, true);
    region* const from = object->region;
    vec3d pos;
    vec3d toward;
    transit_arrival_point(object, destination, jump_exit_item(*destination, item), pos, toward);
    object->change_region(pos, toward, from, destination);
    if (craft_slots[0].deploy_state != DEPLOY_STOWED)
        jump_probe(*object);
    jump_flash(from, destination, item);
    if (object != player_craft)
        return;
    jump_follow_route(*object, destination);
    if (item == nullptr && region_name == nullptr) {
        jump_announce_nulspace();
        return;
    }
    if (destination == from) {
        jump_say(0, text_lookup("TRANSIT_STILL_IN_OLD_REGION"), "BEEP12.WAV", 1000);
        return;
    }
    jump_announce_arrival(*destination, item);
}
