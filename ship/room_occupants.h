// Picking among the persons in a room: the crew classes' attacks, fights and treatments act on
// one occupant drawn from those that qualify.
#pragma once

#include "ship/person.h"
#include "ship/rooms.h"

// How many occupants of the room pass the test.
template <class Test>
int count_occupants(LOCATION& room, Test test)
{
    int count = 0;
    for (room.occupants.rewind(); !room.occupants.atEnd(); room.occupants.next()) {
        if (test(*room.occupants.current()))
            ++count;
    }
    return count;
}

// The index-th occupant that passes the test; null when fewer pass.
template <class Test>
PERSON_CLASS* occupant_passing(LOCATION& room, int index, Test test)
{
    for (room.occupants.rewind(); !room.occupants.atEnd(); room.occupants.next()) {
        PERSON_CLASS* const person = room.occupants.current();
        if (test(*person) && index-- == 0)
            return person;
    }
    return nullptr;
}

// One occupant passing the test, drawn with roll(count); null when none passes or the draw hits
// its top (which picks nobody).
template <class Test>
PERSON_CLASS* draw_occupant(LOCATION& room, Test test)
{
    const int count = count_occupants(room, test);
    if (count == 0)
        return nullptr;
    return occupant_passing(room, person_roll(count), test);
}
