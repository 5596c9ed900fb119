// What the capital ship's drive allows: a jump at the standard cost, or the cost its fitted drive
// asks.
#pragma once

struct dynamic;

// The capital ship may jump at the standard cost.
bool cc_jump_ready(const dynamic* obj);
// The capital ship's installed hyperspace drive may take it through hyperspace now.
bool cc_hyperjump_ready(const dynamic* obj);
// Fuel units a jump costs with the fitted drive; 0 when the ship cannot jump.
int cc_jump_cost();
