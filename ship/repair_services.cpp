/*
 * Looks up the chief engineer's skill in the global record; no record gives -1.
 */
#include "ship/repair_services.h"

#include "ship/gamer.h"

int chief_engineer_station_skill()
{
    const PERSON_CLASS* chief = gamer != nullptr ? gamer->crewMember(1) : nullptr;
    if (chief == nullptr || chief->getAssignment() != ASSIGN_ON_STATION)
        return -1;
    return chief->skill;
}
