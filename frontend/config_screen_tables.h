// The tables of the configuration screen: its 26 settings with their option words, the choice
// of each while the screen is open, and the controller bindings it edits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "platform/gpu/device_types.h"

inline constexpr int config_setting_count = 26;
// Option words of a setting, the empty word that ends them included.
inline constexpr int config_option_slots = 15;
using ConfigOptionWords = std::array<std::string, config_option_slots>;

struct ConfigSettingRecord {
    int index;
    const char* key;          // the setting's name in the configuration store
    const char* label_key;    // text key of the label
    const char* options_key;  // text key listing the option words between single quotes; "" none
    ConfigOptionWords options;
    int column_width;  // widest option word in pixels plus a margin, worked out on opening
};

extern ConfigSettingRecord CONFIG_SETTINGS[config_setting_count];
// Indexes of the settings the screen treats apart.
inline constexpr int config_resolution = 6;
inline constexpr int config_fsaa = 9;
inline constexpr int config_controller = 20;
inline constexpr int config_first_controller_setting = 20;

// The chosen option of each setting while the screen is open.
extern int16_t config_choice[config_setting_count];
// Whether the player has stepped the setting since it was loaded. A stored value the options do
// not list (a resolution the display lacks) shows as the first option; saving it untouched would
// replace what the player never changed.
extern bool config_touched[config_setting_count];

inline constexpr int config_binding_rows = 60;
struct ConfigBindingRow {
    const char* label;  // text key (plain text in the first-person kind); "" a blank row, null ends the kind
    int command;
    char text[config_text_size];
};
struct ConfigBindingKind {
    const char* name;  // null ends the list
    ConfigBindingRow rows[config_binding_rows];
};
inline constexpr int config_binding_kind_count = 4;
extern ConfigBindingKind CONFIG_BINDINGS[config_binding_kind_count + 1];

// The words between pairs of single quotes, as many as the table holds; the rest are empty.
void cut_option_words(const char* text, ConfigOptionWords& words);
// The words before the first empty one.
int option_count(const ConfigOptionWords& words);

// The supported sizes the display allows ("%dx%d", by pixel count): those among its modes, and,
// since the game plays in a window, those that fit within the desktop.
void resolution_words(const std::vector<platform::gpu::DisplayMode>& modes, const platform::gpu::DisplayMode& desktop,
    ConfigOptionWords& words);
// "DISABLED", then "%dx" for each sample count of 2, 4, 6, 8, 12 and 16 the device supports.
template <typename Supports>
void fsaa_words(Supports supports, ConfigOptionWords& words)
{
    words.fill("");
    words[0] = "DISABLED";
    int count = 1;
    for (const int samples : {2, 4, 6, 8, 12, 16}) {
        if (supports(samples))
            words[count++] = std::to_string(samples) + "x";
    }
}
