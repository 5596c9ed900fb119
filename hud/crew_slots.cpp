/*
 * Checks the player record and the id range before the crew lookup; a null person or one of
 * another class gives false.
 */
#include "hud/crew_slots.h"

#include "ship/crew_classes.h"
#include "ship/gamer.h"

namespace {

constexpr int crew_slots_space_force_type = 3;

}  // namespace

bool is_space_force_marine(int id)
{
    if (gamer == nullptr || id < crew_first_marine || id > crew_last_marine)
        return false;
    const auto* const marine = dynamic_cast<const MARINE_CLASS*>(gamer->crewMember(id));
    return marine != nullptr && marine->marineType() == crew_slots_space_force_type;
}
