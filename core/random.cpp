/*
 * Steps one shared 32-bit state through a linear congruential formula, so the order of draws
 * across all callers decides which value each one gets.
 */
#include "core/random.h"

uint32_t game_rand_state = 1;
int16_t random_table[random_table_size];

int game_rand()
{
    game_rand_state = game_rand_state * 214013u + 2531011u;
    return static_cast<int>((game_rand_state >> 16) & 0x7FFF);
}

void game_srand(unsigned seed)
{
    game_rand_state = seed;
}

void random_make_seeds(int& first, int& second)
{
    game_srand(4);
    first = game_rand();
    second = game_rand();
}

void random_seed(int first, int second)
{
    game_srand(static_cast<unsigned>(first));
}
