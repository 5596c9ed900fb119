// The world's table of random directions is filled once per process from whatever state the
// generator has at its first use, so a test that ran first would choose every later test's
// directions. Filling it from a fixed state before any test runs gives every order the same table.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/random.h"
#include "world/random_directions.h"

namespace {

constexpr unsigned direction_table_seed = 1;

class fixed_direction_table : public ::testing::Environment {
public:
    void SetUp() override
    {
        const uint32_t saved = game_rand_state;
        game_srand(direction_table_seed);
        random_unit_vector();
        game_rand_state = saved;
    }
};

const ::testing::Environment* const direction_table_environment =
    ::testing::AddGlobalTestEnvironment(new fixed_direction_table);

}  // namespace
