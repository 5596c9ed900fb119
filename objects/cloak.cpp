/*
 * Moves an object through the states of its cloak and starts the matching fade on its model.
 * cloak_begin leads to fading out and cloak_complete to cloaked; cloak_end leads back through
 * fading in, and cloak_clear to off. Nothing here times the end of a fade, so the last step of
 * each depends on those calls.
 */
#include <cstdint>

#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "world/contact_list.h"

namespace {

// dynamic.cloak
constexpr int32_t CLOAK_OFF = 0;
constexpr int32_t CLOAK_FADING_OUT = 1;
constexpr int32_t CLOAK_CLOAKED = 2;
constexpr int32_t CLOAK_FADING_IN = 3;
constexpr int32_t CLOAK_RESTART = 4;  // after a load: cloak again with a fast fade

constexpr int cloak_fade_out_effect = 2;
constexpr int cloak_fade_in_effect = 3;
constexpr const char* cloak_texture = "particle_silver.tga";
constexpr float cloak_fade_out_seconds = 3.0f;
constexpr float cloak_restart_seconds = 0.1f;
constexpr float cloak_fade_in_seconds = 1.5f;
constexpr int32_t cloak_flicker_ms_per_hit = 500;

// dynamic.ai_flags: the AI cloaks on its own, and it has been disturbed once.
constexpr uint8_t cloak_ai_uses_cloak = 0x4;
constexpr uint8_t cloak_ai_disturbed_once = 0x2;
constexpr int32_t cloak_ai_rethink_ms = 30000;

// Without a model no effect is shown, but the callers change the cloak state all the same.
void cloak_start_effect(dynamic& object, int effect, float seconds)
{
    dvModel* const model = object.get_model_instance();
    if (model == nullptr)
        return;
    model->setEffect(effect, 100.0f, 100, cloak_texture, false, false, nullptr);
    model->setEffectDuration(seconds);
}

// A cloaking AI shrugs off one disturbance; the second shows it and makes it think again later.
void cloak_ai_disturbed(dynamic& object)
{
    if ((object.ai_flags & cloak_ai_uses_cloak) == 0)
        return;
    // The flag serves as a count of one. Flags of 0x4 become 0x6 at the first disturbance; the
    // second ends the cloak and restores 0x4, so the next cloak again survives one.
    if ((object.ai_flags & cloak_ai_disturbed_once) == 0) {
        object.ai_flags |= cloak_ai_disturbed_once;
        return;
    }
    object.cloak_end();
    object.ai_flags &= static_cast<uint8_t>(~cloak_ai_disturbed_once);
    object.think_ms = cloak_ai_rethink_ms;
    object.think_period = cloak_ai_rethink_ms;
}

}  // namespace

void dynamic::cloak_begin()
{
    effects_stop();
    if (cloak == CLOAK_FADING_OUT || cloak == CLOAK_CLOAKED)
        return;
    coll_flags |= COLL_CLOAK_FADE;
    // Reads cloak before the next line overwrites it: after a load the fade takes 0.1 seconds
    // instead of 3.
    cloak_start_effect(*this, cloak_fade_out_effect, cloak == CLOAK_RESTART ? cloak_restart_seconds : cloak_fade_out_seconds);
    cloak = CLOAK_FADING_OUT;
}

void dynamic::cloak_end()
{
    // Inside an anomaly the cloak drops at once, without a fade.
    if (anomaly != nullptr) {
        cloak = CLOAK_OFF;
        return;
    }
    if (cloak == CLOAK_OFF || cloak == CLOAK_FADING_IN)
        return;
    // Without a fade running there is nothing to fade back from.
    if ((coll_flags & COLL_CLOAK_FADE) == 0) {
        cloak = CLOAK_OFF;
        return;
    }
    cloak = CLOAK_FADING_IN;
    cloak_start_effect(*this, cloak_fade_in_effect, cloak_fade_in_seconds);
}

void dynamic::cloak_complete()
{
    // Keeps drop_references to one call per cloaking.
    if (cloak == CLOAK_CLOAKED)
        return;
    cloak = CLOAK_CLOAKED;
    drop_references();
}

void dynamic::cloak_clear()
{
    cloak = CLOAK_OFF;
}

void dynamic::cloak_disturbed()
{
    if (is_command_craft() && cloak_ready())
        return;
    if (cloak != CLOAK_FADING_OUT && cloak != CLOAK_CLOAKED)
        return;
    if (cloak == CLOAK_CLOAKED)
        contact_count = -1;
    // Hits during a running flicker do not lengthen it, but they still count for the AI below.
    if (cloak_flicker_ms == 0) {
        cloak_flicker_ms += cloak_flicker_ms_per_hit;
        if (dvModel* const model = get_model_instance())
            model->setElectricityTree(true);
    }
    cloak_ai_disturbed(*this);
}

void dynamic::cloak_after_load()
{
    // CLOAK_RESTART is not among the states cloak_begin turns away, so its next call starts the
    // fade anew.
    if (cloak == CLOAK_FADING_OUT || cloak == CLOAK_CLOAKED)
        cloak = CLOAK_RESTART;
    else if (cloak == CLOAK_FADING_IN)
        cloak = CLOAK_OFF;
}
