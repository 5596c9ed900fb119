// Set Sound events: sounds without a source object that play again every period.
#pragma once

#include <cstdint>

struct event;

// With a key other than 0, updates the queue's Set Sound event of that key (name, period,
// repeats, volume; its due time stays) and returns true. Otherwise queues a new one at due and
// returns false.
bool event_set_sound(const char* name, int32_t due, event** queue, int16_t repeats, int32_t period, int16_t volume,
                     int16_t key);

// Every Set Sound event of the queue ends without playing when it next comes due.
void events_stop_sounds(event* queue);

// An owned copy of a sound name.
char* event_copy_sound_name(const char* name);
