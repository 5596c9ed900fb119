/*
 * Puts the crew table into a known state when play begins at a base, taking one of two paths by
 * the screen the player came from. After a flight, the base engineers are renewed, engineers stand
 * down, and intruders and prisoners are removed before the LOGISTIX page opens. On any other
 * return, the base engineers die and the unit replacements they were assigned to are abandoned.
 */
#include "computers/crew_reset.h"

#include "computers/computer_pages.h"
#include "core/asset_manager.h"
#include "frontend/screen_dispatch.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/screens.h"
#include "ship/ship_systems.h"

namespace {

constexpr int engineer_places = crew_system_engineers.size + crew_hidden_engineer_count;
// The last id of the sixteenth vehicle: 513 + 16 * 14 - 1.
constexpr int last_system_job = 736;
constexpr int replace_unit_mode = 2;

PERSON_CLASS* person_at(GAMER_CLASS& record, int position)
{
    return record.crew[static_cast<size_t>(position)].get();
}

int ship_system_engineers(const GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? asset->crewGroup[2].second : 0;
}

void renew_base_crew(GAMER_CLASS& record, PERSON_CLASS& person, int k)
{
    person.die();
    // k counts on from the ship's own engineers, so the subtraction restarts the base crew at
    // first_slot.
    person.init(static_cast<int16_t>(crew_system_engineers.first_slot + k - crew_system_engineers.size), false);
    // Asked after init, so the room is that of the renewed person's post.
    person.setLocation(record.rooms.at(person.postLocation(0)));
}

// A system whose unit was being replaced by crews who have now left loses what it had.
void abandon_replacement(GAMER_CLASS& record, int job)
{
    ship_system* const system = record.systemRecord(job);
    // Jobs in any other repair mode keep their progress, and an id without a record is skipped.
    if (system == nullptr || system->repair_mode != replace_unit_mode)
        return;
    record.addRepairCrewToJob(job, -record.countRepairCrew(job));
    // The damage equals all the health that is left, and the status is tested only afterwards, so
    // it is the one this call leaves behind.
    ship_system_apply_damage(*system, system->health);
    if (system->status == system_status_suspended)
        system->status = system_status_destroyed;
}

}  // namespace

void reset_crew_after_flight(GAMER_CLASS& record)
{
    const int carried = ship_system_engineers(record);
    for (int k = 0; k < engineer_places; ++k) {
        PERSON_CLASS* const person = person_at(record, crew_system_engineers.first_position + k);
        if (person == nullptr)
            continue;
        const bool base_crew = k >= crew_system_engineers.size;
        if (base_crew)
            renew_base_crew(record, *person, k);
        // With 5 carried, the ship's places 0 to 4 go off duty and its higher places are left as
        // they are; base crew always go off duty.
        if (base_crew || k < carried)
            person->setAssignment(ASSIGN_OFF_DUTY);
    }
    for (int i = 0; i < crew_intruders.size; ++i) {
        PERSON_CLASS* const intruder = person_at(record, crew_intruders.first_position + i);
        if (intruder != nullptr && intruder->isActive())
            intruder->die();
    }
    for (int i = 0; i < crew_prisoners.size; ++i) {
        PERSON_CLASS* const prisoner = person_at(record, crew_prisoners.first_position + i);
        if (prisoner == nullptr)
            continue;
        prisoner->die();
        // The flag is read back after die, and the place is vacated only if it is set.
        if ((prisoner->getFlags() & PERSON_DEAD) != 0)
            prisoner->vacate();
    }
}

void reset_crew_on_resume(GAMER_CLASS& record)
{
    for (int i = 0; i < crew_hidden_engineer_count; ++i) {
        PERSON_CLASS* const person = person_at(record, crew_hidden_engineers_first + i);
        if (person == nullptr)
            continue;
        // Read before die, so finding the job does not depend on what dying does to the
        // assignment.
        const int job = person->getAssignment();
        person->die();
        if (job >= 0 && job <= last_system_job)
            abandon_replacement(record, job);
    }
}

void reset_crew_on_game_start()
{
    if (renderer != nullptr)
        renderer->clear(1);
    ui_hotspots_reset(1, 1);
    if (gamer == nullptr)
        return;
    // Only an arrival from flight goes on to change the screen; a resumed game returns with just
    // its crew reset.
    if (return_screen != screen_flight) {
        reset_crew_on_resume(*gamer);
        return;
    }
    reset_crew_after_flight(*gamer);
    front_end_enter(screen_logistix);
}
