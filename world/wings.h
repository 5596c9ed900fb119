// Wing generators: random wings of craft a region makes now and then (the AG events), and the
// boarders such a wing can put aboard the player's ship.
#pragma once

#include <cstdint>

struct region;

// One AG record of a region, filled from the mission file.
struct wing_generator {
    int32_t interval = 0;        // game minutes between two tries
    int32_t unused_word = 0;
    uint16_t chance = 0;         // out of 65535
    int16_t region = 0;          // index of the region it belongs to
    uint16_t race_code = 0;
    uint16_t caste_code = 0;
    int16_t object_class = 0;
    uint8_t unused_bytes[3] = {};
    uint8_t extra_mask = 0;      // 0: never boarders
    uint16_t extra_chance = 0;   // out of 65535
};

// Whether automatic wing generation is on.
extern int autogen;
// A region whose flags carry this bit generates no wings.
inline constexpr int16_t region_no_wings_flag = 8;

// Handles a due AG event of the generator; where is the region the player is in (null at
// restart, when only the next event is queued).
void generate_wing(const wing_generator& generator, region* where);

// Brings count boarders of the race aboard the player's ship, all into one room.
void wing_bonus_items(uint8_t race, int count);

// Queues the generator's next AG event at the game minute.
void queue_wing_event(const wing_generator& generator, int32_t minute);

// Whether a chance out of 65535 fires, with one draw of 0..32767.
bool chance_fires(uint16_t chance);
