// Set-up of an object that becomes one of the player's craft.
#pragma once

struct dynamic;
struct region;

// Resets the craft for its slot kind in the region: speed, identification, race and side,
// displays, fuel, labels, and the player's person's equipment.
void prepare_player_craft(dynamic* craft, region* where);

// A heap copy of the text (freed with delete[]); an allocation failure ends the game, reported
// with the source name "Restart" and the line.
char* dup_string(const char* text, const char* source, int line);
