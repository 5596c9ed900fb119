/*
 * Takes an active object out of play. kill() releases it from its explosion group, hands its drawn
 * pose to its model instance, credits the killer and, for a live object, goes on to explode().
 * Credit depends on the killer: a live craft in a fighter slot and the player's craft take
 * separate paths, and one craft can take both. The destruction then goes to the status text and
 * the probes, while the object's name, region and flags can still be read.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/explosion.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/pilot_chatter.h"
#include "sound/frame_sound.h"
#include "world/object_groups.h"
#include "world/probes.h"

namespace {

constexpr int kill_no_pilot = 255;

// A kill is counted for persons whose record keeps one (the pilots).
void kill_count_for(PERSON_CLASS* person)
{
    // The cast gives null for a null person as well as for one of another class, so callers may
    // pass a crew lookup straight in.
    if (auto* const pilot = dynamic_cast<PILOT_CLASS*>(person))
        ++pilot->kills;
}

// The fighter's pilot radios the kill and, when aboard and alive, counts it.
void kill_credit_fighter(const dynamic& killer)
{
    const craft_control* const control = craft_control_of(const_cast<dynamic*>(&killer));
    if (control == nullptr || control->deploy_state != 1)
        return;
    // Over a surface the pilot stays silent, but the kill below still counts.
    if (killer.region == nullptr || killer.region->surface_kind == 0)
        pilot_chatter(killer.slot, text_lookup("PILOT_KILL"));
    if (gamer == nullptr)
        return;
    // Slots count from 1 here and the pilot lookup from 0: slot 3 asks for entry 2.
    const int16_t pilot = gamer->fcPilotAboard(killer.slot - 1);
    if (pilot == kill_no_pilot)
        return;
    PERSON_CLASS* const person = gamer->pilotPerson(pilot);
    if (person != nullptr && person->getHealth() > 0)
        kill_count_for(person);
}

void kill_credit_player(const dynamic& killer)
{
    const craft_control* const control = craft_control_of(player_craft);
    // The caller passes the player's craft as killer, so this control belongs to the same craft.
    if (control != nullptr && control->is_person != 0)
        kill_count_for(crew_member(0));
    if (killer.is_command_craft() || killer.is_fighter_slot())
        queue_sound("DVV11.WAV", 10000);
}

// Tells the watching probes what was destroyed, and by whom.
void kill_report(dynamic& object, const dynamic* killer)
{
    if (killer != nullptr)
        status_text_format("%s %s %s %s", object_display_name(&object), text_lookup("DESTROYED"), text_lookup("BY"),
                           object_display_name(killer));
    else
        status_text_format("%s %s", object_display_name(&object), text_lookup("DESTROYED"));
    probe_report_region(1, object.region);
}

bool kill_is_munition(const dynamic& object)
{
    // An object without a type record counts as no munition, so its loss is reported.
    const objdef* const def = object.type_record();
    return def != nullptr && (def->flags & OBJDEF_FLAG_MUNITION) != 0;
}

void kill_credit(dynamic& object, dynamic& killer)
{
    if ((killer.flags & DYN_FLAG_LIVE) != 0 && killer.is_fighter_slot())
        kill_credit_fighter(killer);
    if (&killer == player_craft)
        kill_credit_player(killer);
    // Only the report leaves out munitions; the credit above is given for them too.
    if ((object.flags & DYN_FLAG_LIVE) != 0 && !kill_is_munition(object))
        kill_report(object, &killer);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s destroyed\n", object_display_name(&object));
}

// The wreck starts where the object was last drawn.
void kill_keep_drawn_pose(dynamic& object)
{
    if (object.model_group == nullptr || object.model_group->model == nullptr)
        return;
    if (dvModel* const instance = object.get_model_instance())
        instance->setWorldMatrix(object.model_group->model->worldMatrix);
}

}  // namespace

void dynamic::kill(dynamic* killer, bool allow_pods, const char* reason)
{
    // An object that has left the active state is neither credited nor exploded again.
    if (status != STATUS_ACTIVE)
        return;
    explosion_release_member(*this);
    const bool live = (flags & DYN_FLAG_LIVE) != 0;
    if (!(live && is_person()))
        kill_keep_drawn_pose(*this);
    // Light objects, and deaths without a killer, earn no credit and no report.
    if ((flags & DYN_FLAG_LIGHT) == 0 && killer != nullptr)
        kill_credit(*this, *killer);
    if (live)
        explode(killer, allow_pods, reason);
}
