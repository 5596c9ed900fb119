// What the object code needs to know of a crew member to put him into the world as a person.
#pragma once

#include <cstdint>

// The 3-D model file of the crew member of slot id: the player's own model for id 0, his group's
// for any other. A person whose model is no object type cannot be put into the world.
const char* crew_model_file(int id);
// The model of a crew slot id's group: officers and pilots their own, engineers, medics and
// marine kinds theirs, visitors the guest's; the plain officer's for any other id.
const char* crew_model_of_group(int id);
// The class-registry id of the slot's person class, the second script id of his person; 0 for
// an id outside the crew.
int16_t crew_class_id(int id);
