/*
 * Moves values between the configuration store and the tables the screen edits. Loading turns each
 * stored value into a word and looks that word up among the setting's options; saving goes back
 * from the chosen position to a value of the stored type. Bindings travel as text, keyed by
 * command number. The option lists must be filled before config_reload, or every choice falls to
 * 0.
 */
#include "frontend/config_screen_values.h"

#include <strings.h>

#include <cstdio>

namespace {

const char* level_word(int level)
{
    switch (level) {
    case level_low: return "LOW";
    case level_medium: return "MEDIUM";
    case level_high: return "HIGH";
    default: return "NONE";
    }
}

// The inverse of level_word, but with exact case, unlike config_choice_of. Option words for a
// level must therefore be in capitals, or they would load correctly and be saved as level_none.
int word_level(const std::string& word)
{
    if (word == "HIGH")
        return level_high;
    if (word == "MEDIUM")
        return level_medium;
    if (word == "LOW")
        return level_low;
    return level_none;
}

const std::string& chosen_word(int index)
{
    const ConfigSettingRecord& setting = CONFIG_SETTINGS[index];
    const int choice = config_choice[index];
    return setting.options[static_cast<size_t>(choice >= 0 && choice < config_option_slots ? choice : 0)];
}

template <typename Action>
void for_each_binding_row(Action action)
{
    for (ConfigBindingKind* kind = CONFIG_BINDINGS; kind->name != nullptr; ++kind) {
        for (ConfigBindingRow& row : kind->rows) {
            // Leaves this kind only; the outer loop goes on with the next one.
            if (row.label == nullptr)
                break;
            if (row.label[0] != '\0' && row.command != 0)
                action(row);
        }
    }
}

}  // namespace

std::string config_value_word(const ConfigSettingRecord& setting)
{
    switch (config_mgr.getType(setting.key)) {
    case config_type_bool:
        return config_mgr.getBool(setting.key) ? "ON" : "OFF";
    case config_type_int: {
        // The number is a position in the options: volume 7 gives "7". A number outside the slots,
        // or one on an unused slot such as 12 for a volume, gives an empty word, which
        // config_choice_of turns into 0.
        const int value = config_mgr.getInt(setting.key);
        return value >= 0 && value < config_option_slots ? setting.options[static_cast<size_t>(value)] : "";
    }
    case config_type_level:
        return level_word(config_mgr.getLevel(setting.key));
    case config_type_string: {
        const char* const text = config_mgr.getString(setting.key);
        return text != nullptr ? text : "";
    }
    default:
        return "";
    }
}

int config_choice_of(const ConfigOptionWords& options, const std::string& word)
{
    for (int i = 0; i < option_count(options); ++i) {
        const std::string& option = options[static_cast<size_t>(i)];
        if (strcasecmp(option.c_str(), word.c_str()) == 0 || (word == "0" && strcasecmp(option.c_str(), "OFF") == 0))
            return i;
    }
    return 0;
}

void config_reload()
{
    for_each_binding_row([](ConfigBindingRow& row) {
        // Read into a local buffer first, so that the row's text is replaced only when the store
        // returns one.
        char text[config_text_size];
        if (config_mgr.bindingText(row.command, text, sizeof text) != nullptr)
            std::snprintf(row.text, sizeof row.text, "%s", text);
    });
    for (const ConfigSettingRecord& setting : CONFIG_SETTINGS) {
        config_choice[setting.index] = static_cast<int16_t>(config_choice_of(setting.options, config_value_word(setting)));
        config_touched[setting.index] = false;
    }
}

void config_save()
{
    for_each_binding_row([](ConfigBindingRow& row) { config_mgr.parseBinding(row.command, row.text); });
    for (const ConfigSettingRecord& setting : CONFIG_SETTINGS) {
        if (!config_touched[setting.index])
            continue;
        const std::string& word = chosen_word(setting.index);
        switch (config_mgr.getType(setting.key)) {
        case config_type_bool: config_mgr.setBool(setting.key, config_choice[setting.index] != 0); break;
        // Integers save the position and booleans whether it is not 0, while levels and strings
        // save the word itself.
        case config_type_int: config_mgr.setInt(setting.key, config_choice[setting.index]); break;
        case config_type_level: config_mgr.setLevel(setting.key, word_level(word)); break;
        case config_type_string: config_mgr.setString(setting.key, word.c_str()); break;
        default: break;
        }
    }
    config_mgr.save();
}
