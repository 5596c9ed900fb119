// Manual control of the player's craft.
#pragma once

struct dynamic;

void manual_control(dynamic* craft, int ms);
