/*
 * Checks the player's craft against the dangers of its region. On a surface only the climb out is
 * tested. In space, leaving the charted volume forces a jump; otherwise the first item whose outer
 * ring holds the craft decides, and the distance selects entry, a close warning or a single near
 * warning. hazard_warning_ms is shared by the warnings and the black hole voice, so one holds back
 * the others until it is back at zero.
 */
#include "world/region_hazards.h"

#include <cmath>
#include <cstdio>

#include "core/region_table.h"
#include "core/text_table.h"
#include "core/vec3d.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "sound/frame_sound.h"
#include "world/transitions.h"
#include "world/world_tick.h"

int wormhole_turbulence = 0;

namespace {

// Past 25 x 2^31 units from the origin the craft leaves the charted volume.
constexpr float hazards_charted_limit = 53687091200.0f;
constexpr int hazards_black_hole_damage = 100;
constexpr int hazards_damage_pause_ms = 3000;
constexpr int hazards_warning_pause_ms = 5000;
constexpr int hazards_message_delay_ms = 1000;
constexpr int hazards_message_flags = 15;
constexpr int hazards_black_hole_flags = 271;
constexpr int hazards_ship_computer = 0;
constexpr int hazards_navigator = 4;
constexpr const char* hazards_black_hole_voice = "DVV7.WAV";

// Both range tests rely on the order of the REGION_ITEM values; a new type placed between the two
// ends would be counted in.
bool hazards_planet_type(int type)
{
    return type >= REGION_ITEM_PLANET && type <= REGION_ITEM_BODY3;
}

bool hazards_jump_type(int type)
{
    return type >= REGION_ITEM_JUMPGATE && type <= REGION_ITEM_WORMHOLE;
}

// Distances between centres: inside inner the craft enters the item, inside middle it gets the
// close warning, and inside outer the near warning.
struct hazard_rings {
    double inner;
    double middle;
    double outer;
};

// The item must have an object; hazards_item_near passes over those without one. For a planet of
// radius 1000000 and a craft of radius 50 the rings lie at 1050050, 1075050 and 1100050.
hazard_rings hazards_rings_of(const region_item& item, const dynamic& craft)
{
    const double base = static_cast<double>(item.object->radius) + craft.radius;
    if (hazards_planet_type(item.type))
        return {base + 50000.0, base + 75000.0, base + 100000.0};
    return {base + 500.0, base + 1500.0, base + 3000.0};
}

double hazards_distance(const vec3d& a, const vec3d& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void hazards_say(int speaker, const char* text, int flags = hazards_message_flags)
{
    comm_message(speaker, text, nullptr, hazards_message_delay_ms, flags, 0);
}

void hazards_say_key(int speaker, const char* key, int flags = hazards_message_flags)
{
    hazards_say(speaker, text_lookup(key), flags);
}

// The climb out of a planet, for the careers that fly to space themselves.
void hazards_on_surface(dynamic& craft)
{
    // Without a player record the career is -1, which matches none of the careers below.
    const int career = gamer != nullptr ? gamer->career : -1;
    const craft_control* const control = craft_control_of(&craft);
    if ((career == 0 || career == 2 || career == 9) && control != nullptr && control->transit_flags != 0 &&
        craft.ai_state == AI_STATE_LEAVE_PLANET && craft.max_altitude() < craft.pos.z)
        transit_leave_planet();
}

// A black hole pulls at the craft wherever it is.
void hazards_black_hole(dynamic& craft)
{
    // Damage is dealt on every call; the pause only spaces out the voice.
    craft.take_damage(hazards_black_hole_damage, nullptr, "blackhole", true, false);
    if (hazard_warning_ms == 0) {
        queue_sound(hazards_black_hole_voice, 2000);
        hazard_warning_ms = hazards_damage_pause_ms;
    }
}

// The first item whose outer ring holds the craft, in item order; a black hole before it ends the
// check (null).
region_item* hazards_item_near(dynamic& craft, double& distance)
{
    ::region* const where = craft.region;
    // Order decides, not distance: when outer rings overlap, the earlier item wins even if a later
    // one is closer.
    for (int i = 0; i < where->item_count; ++i) {
        region_item& item = where->items[i];
        // Types 0 and 11 have no hazards.
        if (item.object == nullptr || item.type == 0 || item.type == 11)
            continue;
        if (item.type == REGION_ITEM_BLACKHOLE) {
            hazards_black_hole(craft);
            return nullptr;
        }
        // The caller's distance belongs to the returned item only; after a null result it may hold
        // the value of an item that was out of reach.
        distance = hazards_distance(item.object->pos, craft.pos);
        if (distance < hazards_rings_of(item, craft).outer)
            return &item;
    }
    return nullptr;
}

// At a planet a player on foot dies, while a craft makes planetfall unless a tow holds it.
void hazards_enter(dynamic& craft, region_item& item)
{
    if (hazards_planet_type(item.type)) {
        if (craft.is_player_person()) {
            if (PERSON_CLASS* const member = crew_member(craft.crew_index))
                member->die();
        } else if (!craft.is_held_by_tow()) {
            transit_planetfall(item.object->pos);
        }
        return;
    }
    // A jump needs intent: the item's object has to be the control's target with mfd1_page at 1,
    // and no tow may hold the craft. Otherwise nothing happens inside the inner ring, not even a
    // warning.
    const craft_control* const control = craft_control_of(&craft);
    if (hazards_jump_type(item.type) && control != nullptr && control->target == item.object &&
        control->mfd1_page == 1 && !craft.is_held_by_tow())
        transit_hyper_jump(&craft, &item, nullptr);
}

void hazards_close_warning(int type)
{
    switch (type) {
    case REGION_ITEM_JUMPGATE:
        hazards_say_key(hazards_ship_computer, "TRANSIT_CLOSE_TO_JUMPGATE");
        break;
    case REGION_ITEM_FLUXFIELD:
        hazards_say_key(hazards_ship_computer, "TRANSIT_CLOSE_TO_FLUXFIELD");
        break;
    case REGION_ITEM_WORMHOLE:
        hazards_say_key(hazards_ship_computer, "TRANSIT_CLOSE_TO_WORMHOLE");
        break;
    case REGION_ITEM_BLACKHOLE:
        queue_sound(hazards_black_hole_voice, 2000);
        hazards_say_key(hazards_ship_computer, "TRANSIT_CLOSE_TO_BLACKHOLE", hazards_black_hole_flags);
        break;
    default:
        hazards_say_key(hazards_ship_computer, "TRANSIT_CLOSE_TO_PLANET");
        break;
    }
    // The close warning repeats after this pause for as long as the craft stays in the middle
    // ring.
    hazard_warning_ms = hazards_warning_pause_ms;
}

void hazards_say_named(const char* key, const region_item& item)
{
    // A text that is too long is cut at 255 characters, and an item without a name adds only the
    // space.
    char text[256];
    std::snprintf(text, sizeof text, "%s %s", text_lookup(key), item.name != nullptr ? item.name : "");
    hazards_say(hazards_ship_computer, text);
}

void hazards_near_warning(region_item& item)
{
    // Marks the item so that its near warning is not repeated while the mark stays set. Close
    // warnings neither check nor set it.
    item.announced = 1;
    switch (item.type) {
    case REGION_ITEM_MOON:
        hazards_say_named("TRANSIT_NEAR_TO_MOON", item);
        break;
    case REGION_ITEM_JUMPGATE:
        hazards_say_key(hazards_navigator, "TRANSIT_NEAR_TO_JUMPGATE");
        break;
    case REGION_ITEM_FLUXFIELD:
        hazards_say_key(hazards_navigator, "TRANSIT_NEAR_TO_FLUXFIELD");
        break;
    case REGION_ITEM_WORMHOLE:
        hazards_say_key(hazards_navigator, "TRANSIT_NEAR_TO_WORMHOLE");
        break;
    case REGION_ITEM_BLACKHOLE:
        queue_sound(hazards_black_hole_voice, 3000);
        hazards_say_key(hazards_navigator, "TRANSIT_NEAR_TO_BLACKHOLE");
        break;
    default:
        hazards_say_named("TRANSIT_NEAR_TO_PLANET", item);
        break;
    }
    hazard_warning_ms = hazards_warning_pause_ms;
}

}  // namespace

void check_region_hazards()
{
    dynamic* const craft = player_craft;
    if (craft == nullptr || craft->region == nullptr || craft->anomaly != nullptr)
        return;
    // Cleared before the checks so that turbulence ends as soon as the craft is out of a
    // wormhole's middle ring.
    wormhole_turbulence = 0;
    if (craft->region->surface_kind != 0) {
        hazards_on_surface(*craft);
        return;
    }
    // Comes before the item search, so a craft past the limit jumps whatever is near. The jump has
    // no item to go through, hence the null.
    if (vec3d_longer_than(craft->pos, hazards_charted_limit)) {
        transit_hyper_jump(craft, nullptr, nullptr);
        return;
    }
    double distance = 0.0;
    region_item* const item = hazards_item_near(*craft, distance);
    if (item == nullptr)
        return;
    // Done for the whole outer ring, so the planet is already set on the craft before
    // hazards_enter can start planetfall.
    if (hazards_planet_type(item->type))
        craft->set_planet_item(item);
    const hazard_rings rings = hazards_rings_of(*item, *craft);
    if (distance < rings.inner) {
        hazards_enter(*craft, *item);
        return;
    }
    if (distance < rings.middle) {
        if (item->type == REGION_ITEM_WORMHOLE)
            wormhole_turbulence = static_cast<int>((20000.0 - distance) / 50.0);
        if (hazard_warning_ms == 0)
            hazards_close_warning(item->type);
        return;
    }
    if (hazard_warning_ms == 0 && item->announced == 0)
        hazards_near_warning(*item);
}
