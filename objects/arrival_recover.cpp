// RECOVER: a craft picks up a cargo pod or a person it was sent for.
#include <cstdint>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "mission/script_triggers.h"
#include "objects/arrival_steps.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"

namespace {

constexpr int16_t recover_bay_free = 3;
// Service time scales with the damage taken: (120 - integrity) / 120000 of the type's base.
constexpr int64_t recover_service_integrity = 120;
constexpr int64_t recover_service_divisor = 120000;
constexpr int16_t recover_keep_target = 1;
constexpr int16_t recover_remove_target = 0;

// The bay entry of the launcher the person was launched from, or null.
bay_entry* recover_bay_of(const dynamic& person)
{
    dynamic* const launcher = person.launcher;
    for (int i = 0; launcher->bays != nullptr && i < launcher->n_fighters; ++i) {
        if (launcher->bays[i].craft == &person)
            return &launcher->bays[i];
    }
    return nullptr;
}

// The game minute the bay is ready again after the recovering craft took its occupant.
int32_t recover_ready_minute(const dynamic& object)
{
    const objdef* const type = object.type_record();
    const int64_t base = type != nullptr ? type->service_base : 0;
    return game_minute +
           static_cast<int32_t>(base * (recover_service_integrity - object.integrity) / recover_service_divisor);
}

// A person that was launched from a bay goes back into it: true when its bay took it.
bool recover_into_bay(dynamic& object, dynamic& person)
{
    if (person.crew_index >= 0 || person.launcher == nullptr)
        return false;
    bay_entry* const bay = recover_bay_of(person);
    if (bay == nullptr)
        return false;
    bay->craft = nullptr;
    bay->state = recover_bay_free;
    bay->word = recover_ready_minute(object);
    person.vanish();
    return true;
}

}  // namespace

void arrival_recover(dynamic& object)
{
    dynamic* const picked = object.target;
    if (picked == nullptr)
        return;
    if (!picked->is_person()) {
        object.transfer_cargo(picked, 0, 0);
        // A fleet craft the transfer sent home is done here.
        if (object.in_player_fleet() && object.order == ORDER_DOCK)
            return;
    } else {
        const bool in_bay = recover_into_bay(object, *picked);
        object.return_to_base();
        if (in_bay)
            return;
    }
    object.set_target(nullptr);
    object.order = ORDER_NONE;
    if (!object.is_stranded())
        object.move_mode = MOVE_FOLLOW;
    object.ai_state = AI_STATE_WAYFOLLOW;
    script_fire_target_reached(picked, &object);
    motion_vec_a = object.pos;
    if (picked->in_player_fleet() || object.order_param == recover_keep_target)
        return;
    if (object.order_param == recover_remove_target)
        picked->vanish();
    else
        picked->deactivate();
}
