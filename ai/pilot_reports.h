// The player's pilots telling of the enemy they are after.
#pragma once

struct dynamic;

// Each of the player's fighters that is out and has the object as its selected or current
// target says the key; with first_only, only the first such fighter.
void pilots_report_target(const dynamic& object, const char* key, bool first_only);
