// The game's random numbers: one generator for all game code, replayable from a seed.
//
// state = state * 214013 + 2531011 (mod 2^32); each draw returns bits 16..30 of the new state.
#pragma once

#include <cstdint>

// The generator's state; main thread only.
extern uint32_t game_rand_state;

// Next value, 0..32767. Ranges are taken as game_rand() % n.
int game_rand();

// Sets the state to seed.
void game_srand(unsigned seed);

// The two start-up seeds: the first two draws after game_srand(4), so the same on every run
// (51 and 17945).
void random_make_seeds(int& first, int& second);

// Seeds the generator with the first seed; the second is not used.
void random_seed(int first, int second);

// Values of the generator drawn once at start-up, read by drawing code.
inline constexpr int random_table_size = 97;
extern int16_t random_table[random_table_size];
