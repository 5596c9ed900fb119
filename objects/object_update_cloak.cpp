/*
 * Steps the cloak of one object through its states: 0 is uncloaked, then fading out, cloaked and
 * fading in, with a restart state that begins the cloak again. dynamic::step_cloak first makes the
 * changes of state, which wait for the model's fade effect, and only a fully cloaked object goes
 * on to the two timers. One timer gives the player's sensor officer a chance to notice the cloak,
 * and the other ends the short flickers that may come shortly before such a report.
 */
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/text_table.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int32_t cloak_state_fading_out = 1;
constexpr int32_t cloak_state_cloaked = 2;
constexpr int32_t cloak_state_fading_in = 3;
constexpr int32_t cloak_state_restart = 4;
constexpr int32_t cloak_fx_ms = 5000;
constexpr int32_t cloak_flicker_length_ms = 50;
// Below this much time to the next report the cloak may flicker into sight.
constexpr int32_t cloak_flicker_window_ms = 1500;
// The officer who watches the sensors for cloaks, and the distance he can tell it is close at.
constexpr int cloak_sensor_officer = 8;
constexpr double cloak_near_range = 100000.0;
constexpr int cloak_sensor_skill_sure = 90;

// Without a model there is no fade to wait for, so the change of state happens at once.
bool cloak_progress_done(dynamic& o)
{
    dvModel* const model = o.get_model_instance();
    return model == nullptr || model->effectProgress() >= 1.0f;
}

void cloak_electricity(dynamic& o, bool on)
{
    if (dvModel* const model = o.get_model_instance())
        model->setElectricityTree(on);
}

// The player's craft, when it shares the cloaked object's region.
craft_control* cloak_player_nearby(const dynamic& o)
{
    craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && player_craft->region == o.region ? control : nullptr;
}

void cloak_interfere(const dynamic& o)
{
    if (craft_control* const control = cloak_player_nearby(o))
        control->transit_flags |= transit_flag_interference;
}

// Each test sees the state left by the one before it, so one call can make more than one change.
void cloak_transitions(dynamic& o)
{
    if (o.cloak == cloak_state_restart) {
        o.drop_references();
        o.cloak_begin();
    }
    if (o.cloak == cloak_state_fading_out && cloak_progress_done(o)) {
        // The flag outlives the cloaked state: update_arrival_shimmer looks for it on an object
        // that is no longer cloaked.
        o.coll_flags |= COLL_CLOAK_FADE;
        o.fx_timer = cloak_fx_ms;
        // Dropped as the state turns to cloaked, so that references taken during the fade do not
        // last into it.
        o.drop_references();
        o.cloak = cloak_state_cloaked;
    }
    if (o.cloak == cloak_state_fading_in && cloak_progress_done(o)) {
        o.coll_flags &= static_cast<uint8_t>(~COLL_CLOAK_FADE);
        o.fx_timer = cloak_fx_ms;
        o.cloak = 0;
    }
    // Towing and a full cloak exclude each other; the cloak gives way.
    if ((o.cloak_detector & 1) != 0 || (o.is_cloaked() && o.towing != nullptr))
        o.cloak_end();
}

// The sensor officer of the command craft may notice the cloak, more surely with skill.
void cloak_sensor_report(const dynamic& o)
{
    if (player_craft == nullptr || player_craft->region != o.region || player_craft == &o ||
        !player_craft->is_command_craft())
        return;
    const PERSON_CLASS* const officer = crew_member(cloak_sensor_officer);
    if (officer == nullptr || !officer->isActive() || officer->getAssignment() != ASSIGN_ON_STATION)
        return;
    const int skill = officer->skill;
    const bool countermeasures = (player_craft->coll_flags & COLL_COUNTERMEASURES) != 0;
    // The skill is the chance in percent: at 60, rolls of 0 to 59 notice the cloak. With the
    // craft's own countermeasures on, an officer of skill 90 or less never does.
    if ((countermeasures && skill <= cloak_sensor_skill_sure) || game_rand() % 100 >= skill)
        return;
    vec3d apart;
    const bool near = vec3d_length(vec3d_sub(apart, o.orient.origin, player_craft->orient.origin)) <= cloak_near_range;
    if (near)
        comm_message(8, text_lookup("DVV86ITO"), "DVV86ITO.WAV", 500, 15, 4);
    else
        comm_message(8, text_lookup("DVV86JTO"), "DVV86JTO.WAV", 500, 15, 4);
}

void cloak_flicker_step(dynamic& o, int ms)
{
    if (o.cloak_flicker_ms == 0)
        return;
    o.cloak_flicker_ms -= ms;
    // While the flicker lasts, each frame has a one in four chance to disturb the player's craft
    // again.
    if (cloak_player_nearby(o) != nullptr && game_rand() % 4 == 0)
        cloak_interfere(o);
    if (o.cloak_flicker_ms <= 0) {
        o.cloak_flicker_ms = 0;
        cloak_electricity(o, false);
    }
}

void cloak_report_step(dynamic& o, int ms)
{
    o.cloak_report_ms -= ms;
    // step_cloak holds this timer at 0 until the object is cloaked, so the first report is tried
    // at once, and later ones follow after 60000 to 89999 ms.
    if (o.cloak_report_ms < 0) {
        o.cloak_report_ms = 60000 + game_rand() % 30000;
        cloak_sensor_report(o);
    }
    // In the last 1500 ms before a report, each frame has a one in eight chance of a flicker,
    // unless one is still running or cloak_ready() holds.
    if (o.cloak_report_ms >= cloak_flicker_window_ms || game_rand() % 8 != 0 || o.cloak_flicker_ms != 0 ||
        o.cloak_ready())
        return;
    o.cloak_flicker_ms = cloak_flicker_length_ms;
    cloak_electricity(o, true);
    cloak_interfere(o);
}

}  // namespace

void dynamic::step_cloak()
{
    cloak_transitions(*this);
    // Zeroing both timers outside the cloaked state makes the next cloak start afresh.
    if (cloak != cloak_state_cloaked) {
        cloak_report_ms = 0;
        cloak_flicker_ms = 0;
        return;
    }
    cloak_flicker_step(*this, frame_ms);
    // Probes are never reported, and as flickers start in the report step, they do not flicker
    // either.
    if (objdef == nullptr || objdef->type != OBJTYPE_PROBE)
        cloak_report_step(*this, frame_ms);
}
