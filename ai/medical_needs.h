// Whether a person on foot needs care: the tests a hit person's reaction asks.
#pragma once

struct dynamic;

// Health below 60 (with treatment at hand up to 80), an ailing crew member, or hull below half.
bool fp_needs_care(const dynamic& person);
