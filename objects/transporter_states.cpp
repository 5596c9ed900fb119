// BEAM UP and BEAM DOWN: the transporter shimmer ends and the object leaves or arrives.
#include "objects/transporter_states.h"

#include "core/text_table.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "ship/gamer.h"
#include "world/command_state.h"
#include "world/probes.h"
#include "world/region_load.h"
#include "world/tacops_state.h"

namespace {

// How long the object's effects stay held after the shimmer.
constexpr int32_t transporter_fx_hold_ms = 5000;
constexpr int transporter_probe_report_left = 4;

// The player's own person went up: he is back aboard the command craft.
void transporter_player_aboard()
{
    if (gamer != nullptr) {
        gamer->craftType = 0;
        gamer->craftIndex = 0;
    }
    player_craft = &craft_slots[0];
    map_region = craft_slots[0].region;
    tacops_reset(1);
}

}  // namespace

bool transporter_effect_done(dynamic& object)
{
    const dvModel* const model = object.model_instance;
    return model == nullptr || model->effectProgress() >= 1.0f;
}

void transporter_beamed_up(dynamic& object)
{
    const bool player_person = object.crew_index == 0;
    object.fx_timer = transporter_fx_hold_ms;
    status_text_format("%s %s %s", object_display_name(&object), text_lookup("DYN_TAC_LEFT"),
                       region_name(object.region));
    probe_report_region(transporter_probe_report_left, object.region);
    object.vanish();
    if (player_person)
        transporter_player_aboard();
}

void transporter_beamed_down(dynamic& object)
{
    object.fx_timer = transporter_fx_hold_ms;
    object.coll_flags = static_cast<uint8_t>(object.coll_flags & ~COLL_CLOAK_FADE);
    const bool stays = object.order == ORDER_HOLD || object.order == ORDER_BAIL_OUT;
    object.ai_state = stays ? AI_STATE_HALT : AI_STATE_WAYFOLLOW;
}

void dynamic::tactical_beam_up(int /*dt_ms*/)
{
    if (transporter_effect_done(*this))
        transporter_beamed_up(*this);
}

void dynamic::tactical_beam_down(int /*dt_ms*/)
{
    if (transporter_effect_done(*this))
        transporter_beamed_down(*this);
}
