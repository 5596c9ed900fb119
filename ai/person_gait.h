// Gaits of persons on foot and the movement words of the on-foot label.
#pragma once

#include <cstddef>

struct dynamic;

// The label buffer's size (dynamic.fp_state_text).
inline constexpr size_t fp_label_size = 40;

// Gives a person that has no item manager its equipment, and one without a stance the standing
// stance; false when it still has no item manager.
bool fp_ensure_equipped(dynamic& person);

// Copies the text into the label, cut to fit; appends it cut to fit.
void fp_label_set(char* label, const char* text);
void fp_label_append(char* label, const char* text);

// Each chooses the gait for the stance and the movement code, sets it on the item manager, keeps
// the animation it returns in fp_anim and returns it (-1 none); with a label the movement word is
// written into it.
int fp_gait_stop(dynamic& person, char* label);
int fp_gait_walk(dynamic& person, char* label);
int fp_gait_run(dynamic& person, char* label);
