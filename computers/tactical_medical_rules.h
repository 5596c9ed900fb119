// The TACTICAL medical bay's rules: who is a patient and which of the four treatments each may
// have, and the treatments themselves.
#pragma once

#include <vector>

// Supplies of the medical bay.
inline constexpr int medipak_item = 25;
inline constexpr int vacpak_item = 38;
inline constexpr int nutripak_item = 26;

// Treatments in the panel's order.
enum Treatment : int { treatment_heal = 0, treatment_clone = 1, treatment_release = 2, treatment_cure = 3 };

// Crew slot ids 0..196 of the patients: the player, officers and pilots in the medical bay or
// dead or cloning; everyone else in the medical bay and neither merely empty nor merely dead.
std::vector<int> collect_patients();
// The medical officer on station in the medical bay.
bool medical_officer_on_duty();

bool may_heal(int slot);
bool may_clone(int slot);
bool may_release(int slot);
bool may_cure(int slot);
bool treatment_allowed(int treatment, int slot);
// Applies the treatment when its test holds; false when it was refused.
bool apply_treatment(int treatment, int slot);
