// What the object code needs to know of a crew member to put him into the world as a person.
#pragma once

#include <cstdint>

// The 3-D model file of the crew member of slot id (the player's own model for id 0).
const char* crew_model_file(int id);
// The class id of the crew member's person class, the second script id of his person.
int16_t crew_class_id(int id);
