#include <cstdint>

#include "model/dv_model.h"
#include "model/model_trails.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/type_tables.h"
#include "world/command_state.h"
#include "world/world_tick.h"

namespace {

constexpr uint8_t trails_blocking_fx = FX_UNTARGETABLE | FX_EFFECTS_STARTED | FX_NO_EFFECT;

bool trails_in_planetfall(const dynamic& object)
{
    return &object == player_craft && transit_state >= 5 && transit_state <= 8;
}

bool trails_may_start(dynamic& object)
{
    if (object.status != STATUS_ACTIVE || object.disabled != 0 || object.cloak != 0 || object.anomaly != nullptr)
        return false;
    if ((object.fx_flags & trails_blocking_fx) != 0 || trails_in_planetfall(object))
        return false;
    // Trails are drawn only where the camera looks.
    const region* const viewed = shown_region();
    if (viewed == nullptr || object.region != viewed)
        return false;
    const craft_control* const control = craft_control_of(&object);
    return control == nullptr || control->engine_on != 0;
}

}  // namespace

void dynamic::effects_start()
{
    if (!trails_may_start(*this))
        return;
    const ::objdef* const type = type_record();
    const int mode = type != nullptr && objdef_is_munition(*type) ? TRAILS_SMOKE : TRAILS_ENGINE;
    bool attached = false;
    // A munition starts its trails as it is launched, before it is first drawn: its model is
    // made here, or it would be marked as showing none for good.
    model_attach_trails(get_model_instance(), mode, attached);
    fx_flags |= FX_EFFECTS_STARTED;
    if (!attached)
        fx_flags |= FX_NO_EFFECT;
}

void dynamic::detach_effects()
{
    model_detach_trails(model_instance);
    fx_flags &= static_cast<uint8_t>(~FX_EFFECTS_STARTED);
}
