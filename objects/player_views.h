// Objects the player's views follow besides the target: the missile camera and the view target.
#pragma once

struct dynamic;

extern dynamic* player_missile;
extern dynamic* view_target;
