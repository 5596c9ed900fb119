// Grenades and mines of persons on foot: the fuse of a pulled pin and the throw.
#pragma once

struct dynamic;

// Item kinds 24 frag, 25 smoke, 26 proximity, 27 flash grenade, 28 mine.
inline constexpr int fp_first_thrown_kind = 24;
inline constexpr int fp_prox_grenade_kind = 26;
inline constexpr int fp_mine_kind = 28;

// The model a thrown kind flies as; null for any other kind.
const char* fp_thrown_model(int kind);

// Throws (or, for a mine, drops) the selected kind; true when the selection is used up, which it
// always is once called.
bool fp_throw_selected(dynamic& person);
