// The view offset of the player's person, which a launch and the world's restart set.
#pragma once

struct dynamic;

// The eye sits a little back on the crew models built for it; other models keep their offset.
void set_person_view_offset(dynamic& person);
