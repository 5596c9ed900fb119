/*
 * Finds what the player can interact with straight ahead by walking the objects of the player's
 * region. Each active object is first given a kind, then tested for distance and finally for
 * direction, and the best one so far is kept. Each new best is also passed to radar_choose, so the
 * last call made matches the object returned.
 */
#include "hud/ahead_object.h"

#include <cstdint>

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "objects/boarding_rights.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"

namespace {

constexpr int16_t ahead_type_depot = 28;
constexpr float ahead_margin = 1.0f;
constexpr float ahead_margin_flying = 50.0f;
constexpr float ahead_margin_testing = 50.0f;  // factor while the debug log is open or cheats are on
constexpr float ahead_reach = 10000.0f;

// The order decides when several tests hold: a fleet craft with a negative crew_index is a craft
// even if it is also a supply platform, and boarding rights are asked only when nothing else fits.
int ahead_kind_of(const dynamic& object)
{
    if (object.in_player_fleet() && object.crew_index < 0)
        return ahead_kind_craft;
    if (object.is_djp())
        return ahead_kind_portal;
    const objdef* const type = object.type_record();
    if (object.is_supply_platform() || (type != nullptr && type->type == ahead_type_depot))
        return ahead_kind_usable;
    return player_may_board(object) ? ahead_kind_craft : ahead_kind_none;
}

float ahead_touch_margin(const dynamic& player)
{
    const float margin = player.fp_flying != 0 ? ahead_margin_flying : ahead_margin;
    // The factor multiplies either margin: 1 becomes 50, and 50 becomes 2500.
    return debug_log != nullptr || cheats_enabled != 0 ? margin * ahead_margin_testing : margin;
}

}  // namespace

ahead_object radar_get_ahead_object()
{
    ahead_object found;
    dynamic* const player = player_craft;
    if (player == nullptr || player->region == nullptr)
        return found;
    const float margin = ahead_touch_margin(*player);
    vec3d forward;
    frame3d_get_column(forward, player->orient, 0);
    // Starting at 0 leaves out everything beside or behind the player, whose cosine is 0 or less.
    // Of two equal cosines the first in the list wins.
    float best = 0.0f;
    for (dynamic* object = player->region->objects; object != nullptr; object = object->next) {
        if (object->status != STATUS_ACTIVE)
            continue;
        const int kind = ahead_kind_of(*object);
        if (kind == ahead_kind_none)
            continue;
        vec3d offset;
        vec3d_sub(offset, object->pos, player->pos);
        const float distance = vec3d_length(offset);
        // The distance is between centres, so radii of 40 and 1 with the flying margin of 50 allow
        // up to 91.
        if (distance > object->radius + player->radius + margin || distance >= ahead_reach)
            continue;
        vec3d direction;
        vec3d_normalize(direction, offset);
        const float cosine = vec3d_dot(direction, forward);
        if (cosine <= best)
            continue;
        best = cosine;
        found = {object, kind};
        radar_choose(object);
    }
    return found;
}
