// The configuration screen's values against the configuration store: what is stored now, and
// saving what the screen shows.
#pragma once

#include <string>

#include "frontend/config_screen_tables.h"

// The stored value of the setting as the screen words it.
std::string config_value_word(const ConfigSettingRecord& setting);
// The index of the first option equal to the word without regard to case ("0" also matches
// "OFF"); 0 when none does.
int config_choice_of(const ConfigOptionWords& options, const std::string& word);

// Every binding text and choice from the store.
void config_reload();
// Every binding row and every setting the player stepped into the store, then the file.
void config_save();
