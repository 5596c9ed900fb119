// A landed escape pod: the message, the player stepping out, and the pilots put on the ground.
#include "ai/craft_exit.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/crew_models.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/item_links.h"
#include "world/region_load.h"

namespace {

// The pod goes two minutes after landing.
constexpr int32_t pod_life_ms = 120000;
constexpr int pod_message_ms = 1000;
constexpr int pod_colour = 15;
constexpr int pod_pilot_count = 8;
// The first and second pilot step out on either side of the pod.
constexpr int pod_first_exit_kind = 11;
constexpr int pod_exits = 2;

// The assignment of the pilots carried by the pod of fighter slot n.
int16_t pod_assignment(const dynamic& pod)
{
    return static_cast<int16_t>(ASSIGN_EVAC_POD + pod.slot - 1);
}

PERSON_CLASS* pod_next_pilot(int16_t assignment)
{
    for (int i = 0; i < pod_pilot_count; ++i) {
        PERSON_CLASS* const pilot = crew_member(crew_first_pilot + i);
        if (pilot != nullptr && pilot->getAssignment() == assignment)
            return pilot;
    }
    return nullptr;
}

// Left on the planet: abandoned, and asking to be picked up.
void pod_strand(dynamic& object)
{
    object.derelict |= 1;
    object.flags |= DYN_FLAG_RECALL;
}

// The pilot is now away on this surface, off the ship.
void pod_pilot_ashore(PERSON_CLASS& pilot, const ::region* where)
{
    pilot.setMissionTarget(region_item_index_into(where));
    pilot.setAssignment(ASSIGN_AWAY);
    pilot.setMission(0);
    if (gamer != nullptr)
        gamer->movePerson(&pilot, room_planet);
}

void pod_put_out(dynamic& pod, PERSON_CLASS& pilot, int kind)
{
    const int16_t id = pilot.getCrewId();
    dynamic* const person = pod.launch(pod.region, kind, 0, nullptr, 0, crew_model_file(id), 1.0f, id);
    if (person == nullptr) {
        // Rather dead than left in a pod that vanishes.
        pilot.die();
        return;
    }
    person->slot = pod.slot;
    person->hold();
    person->order = ORDER_NONE;
    vec3d_clear(person->vel);
    person->speed = 0.0f;
    person->set_script_ids(0, crew_class_id(id));
    pod_strand(*person);
    pod_pilot_ashore(pilot, pod.region);
    person->fp_best_weapon(0);
}

}  // namespace

void dynamic::escape_pod_landed()
{
    hold();
    life_ms = pod_life_ms;
    status_text_format("%s escape pod landed on %s", object_display_name(this), region_name(region));
    comm_message(0, status_text, "BEEP01.WAV", pod_message_ms, pod_colour, 0);

    const int16_t assignment = pod_assignment(*this);
    const PERSON_CLASS* const player = crew_member(0);
    if (player != nullptr && player->getAssignment() == assignment) {
        player_exit_craft(region, 0);
        if (player_craft != nullptr)
            pod_strand(*player_craft);
    }
    for (int k = 0; k < pod_exits; ++k) {
        PERSON_CLASS* const pilot = pod_next_pilot(assignment);
        if (pilot != nullptr)
            pod_put_out(*this, *pilot, pod_first_exit_kind + k);
    }
    order = ORDER_NONE;
}
