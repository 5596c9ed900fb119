/*
 * Gives one health figure for an object: the average of its craft systems, else a crew person's
 * own health, else 100.
 */
#include "objects/craft_systems.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"

int dynamic::systems_health() const
{
    constexpr int whole = 100;
    int count = 0;
    if (const ship_system* const systems = craft_systems_of(slot, count)) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += ship_system_health(systems[i]);
        // The division drops the fraction: 100, 100 and 99 give 99.
        return count > 0 ? sum / count : whole;
    }
    if (is_person()) {
        const PERSON_CLASS* const member = crew_index >= 0 ? crew_member(crew_index) : nullptr;
        return member != nullptr ? member->getHealth() : whole;
    }
    return whole;
}
