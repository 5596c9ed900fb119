#include <gtest/gtest.h>

#include "ai/fp_services.h"
#include "core/item_defs.h"
#include "objects/launch_kinds.h"
#include "support/on_foot_world.h"

namespace on_foot_test {
namespace {

class FpRound : public testing::Test, protected OnFootWorld {};

TEST_F(FpRound, EachRoundGoesOutWithItsLaunchKind)
{
    struct round_case {
        const char* what;
        int offset;  // from the first round's item id
        int kind;
    };
    const int first = item_id_by_code("ITM_FPW_AMMO_DUC");
    ASSERT_GT(first, 0);
    const round_case cases[] = {
        {"the first round", 0, 16},
        {"the last bullet", 11, 16},
        {"a guided round", 12, 17},
        {"a lobbed round", 33, LAUNCH_FOOT_LAST},
        {"an unknown round", 14, 15},
        {"after the lobbed ones", 38, 15},
        // The wrist weapon's mode has no ammunition item: it shoots its own bolt.
        {"no ammunition item", -1 - first, 16},
    };
    for (const round_case& c : cases)
        EXPECT_EQ(fp_round_launch_kind(first + c.offset), c.kind) << c.what;
}

}  // namespace
}  // namespace on_foot_test
