// The one-line texts of the crew screens: what a person is doing, and his name.
#pragma once

#include <cstddef>

// Room for any status text or name.
inline constexpr size_t status_text_size = 64;

// The text of an assignment code that shows neither the person's room, his place off the ship,
// his cloning nor his preparation for combat.
void assignment_text(char* buffer, size_t size, int code);

// A marine's preparation for combat with the minutes left; with the combat officer on station
// the count is in his five-minute steps.
void preparation_text(char* buffer, size_t size, int minutes, bool officer_on_station);
