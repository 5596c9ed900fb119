/*
 * Holds the editable data behind the configuration screen and builds lists of option words from
 * quoted text and display modes. Settings, choices and touched flags are parallel arrays joined by
 * a setting's index, while the bindings are grouped by kind. An option list ends at its first
 * empty word, so both builders clear every slot before filling any. A choice is a position in such
 * a list, so the lists must be complete before choices are worked out.
 */
#include "frontend/config_screen_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Serves resolution_words both as a source of sizes and as the final filter, so a size missing
// here is never offered. The order is free, since the result is sorted. The 13 entries leave an
// empty slot to end the list; more than 14 would not.
constexpr const char* supported_resolutions[] = {"1024x768", "1152x864", "1152x720", "1280x720", "1280x768",
    "1280x800", "1280x960", "1280x1024", "1440x900", "1600x1200", "1680x1050", "1920x1080", "1920x1200"};

}  // namespace

// Each index must equal the row's position: config_reload and config_save use it for the parallel
// arrays, and chosen_word uses it to find the row again. Option order matters too. A setting
// stored as an integer saves the position itself, so "ALL" for the gun sounds would be stored as
// 2, and a boolean one saves every position but 0 as true.
ConfigSettingRecord CONFIG_SETTINGS[config_setting_count] = {
    {0, "SoundFX", "CONFIG_SOUND", "CONFIG_SET_OPT1", {}, 0},
    {1, "Music", "CONFIG_MUSIC", "CONFIG_SET_OPT1", {}, 0},
    {2, "SoundFXVolume", "CONFIG_SOUNDFXVOLUME", "", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 0},
    {3, "MusicVolume", "CONFIG_MUSICVOLUME", "", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 0},
    {4, "CommsChatter", "CONFIG_COMMSCHATTER", "CONFIG_SET_OPT1", {}, 0},
    {5, "NpcCraftGunSounds", "CONFIG_NPCCRAFTGUNSOUNDS", "", {"OFF", "AT MY CRAFT", "ALL"}, 0},
    {6, "Resolution", "CONFIG_RESOLUTION", "", {}, 0},  // rebuilt on opening from the display's modes
    {7, "TextureFiltering", "CONFIG_TEXTUREFILTERING", "", {"BILINEAR", "TRILINEAR", "ANISO NORMAL", "ANISO HIGH"}, 0},
    {8, "LightingQuality", "CONFIG_LIGHTINGQUALITY", "CONFIG_SET_OPT4", {}, 0},
    // Rebuilt on opening from the Direct3D device's sample counts.
    {9, "FullScreenAA", "CONFIG_FSAA", "", {"DISABLED", "2x", "4x", "6x", "8x", "12x", "16x"}, 0},
    {10, "HyperspaceFX", "CONFIG_HYPERSPACEFX", "CONFIG_SET_OPT1", {}, 0},
    {11, "HDRLighting", "CONFIG_HDR", "CONFIG_SET_OPT1", {}, 0},
    {12, "ExtPlanetCloudMap", "CONFIG_EXTPLANETCLOUDMAP", "CONFIG_SET_OPT1", {}, 0},
    {13, "TerrainVisibility", "CONFIG_TERRAINVISIBILITY", "CONFIG_SET_OPT6", {}, 0},
    {14, "TerrainLightingQuality", "CONFIG_TERRAINLIGHTINGQUALITY", "CONFIG_SET_OPT3", {}, 0},
    {15, "PteCloudPlane", "CONFIG_PTECLOUDPLANE", "CONFIG_SET_OPT1", {}, 0},
    {16, "PteCloudQuality", "CONFIG_PTECLOUDQUALITY", "CONFIG_SET_OPT4", {}, 0},
    {17, "WaterQuality", "CONFIG_WATERQUALITY", "CONFIG_SET_OPT3", {}, 0},
    {18, "WaterReflection", "CONFIG_WATERREFLECTION", "CONFIG_SET_OPT5", {}, 0},
    {19, "WeatherQuality", "CONFIG_WEATHERQUALITY", "CONFIG_SET_OPT7", {}, 0},
    {20, "Controller", "CONFIG_CONTROLLER", "CONFIG_CONTROLLER_OPT", {}, 0},
    {21, "DefaultRollYaw", "CONFIG_DEFAULTROLLYAW", "CONFIG_SET_OPT1", {}, 0},
    {22, "MouseInvertY", "CONFIG_MOUSEINVERTY", "CONFIG_SET_OPT1", {}, 0},
    {23, "Throttle", "CONFIG_THROTTLE", "CONFIG_SET_OPT1", {}, 0},
    {24, "JoystickSwapRollYaw", "CONFIG_JOYSTICKROLLYAW", "CONFIG_SET_OPT1", {}, 0},
    {25, "PrimaryHatMode", "CONFIG_PRIMARYHATMODE", "CONFIG_SET_OPT2", {}, 0},
};

// Positions in the option lists, not stored values; config_save converts them to the type the
// store gives for the key.
int16_t config_choice[config_setting_count] = {};
bool config_touched[config_setting_count] = {};

// Rows with an empty label and command 0 take up places in the list, but for_each_binding_row
// passes over them. A null label would end the kind instead.
#define BLANK_ROWS {"", 0, ""}, {"", 0, ""}, {"", 0, ""}, {"", 0, ""}, {"", 0, ""}

// Rows not listed are zeroed, and their null label ends the kind: the joystick has 5 blank and 9
// bound rows, so a walk stops at the fifteenth. The texts are starting values, which stay, and are
// handed to the store on saving, wherever config_reload gets no text for the command.
ConfigBindingKind CONFIG_BINDINGS[config_binding_kind_count + 1] = {
    {"JOYSTICK",
        {BLANK_ROWS, {"CONFIG_FIRE_GUN", 17, "BUTTON 1"}, {"CONFIG_FIRE_MISSILE", 18, "BUTTON 2"},
            {"CONFIG_NEAREST_TARGET", 24, "BUTTON 3"}, {"CONFIG_CLOSEST_ATTACKER", 22, "BUTTON 4"},
            {"CONFIG_CLOSEST_TARGET", 21, "BUTTON 5"}, {"CONFIG_TARGET_ATTACKER", 23, "BUTTON 6"},
            {"CONFIG_PREV_TARGET", 19, "BUTTON 7"}, {"CONFIG_NEXT_TARGET", 20, "BUTTON 8"},
            {"CONFIG_WEAPON_CYCLE", 25, "BUTTON 9"}}},
    {"ANALOG GAMEPAD",
        {BLANK_ROWS, {"CONFIG_INCREASE_THRUST", 96, "BUTTON 5"}, {"CONFIG_DECREASE_THRUST", 97, "BUTTON 6"},
            {"CONFIG_FIRE_GUN", 98, "BUTTON 1"}, {"CONFIG_FIRE_MISSILE", 99, "BUTTON 2"},
            {"CONFIG_WEAPON_CYCLE", 100, "BUTTON 9"}, {"CONFIG_HYPERJUMP", 101, "BUTTON 8"},
            {"CONFIG_NEXT_TARGET", 102, "BUTTON 3"}, {"CONFIG_PREV_TARGET", 103, "BUTTON 4"},
            {"CONFIG_MISSILE_JAMMER", 105, "BUTTON 7"}}},
    {"XBOX 360 GAMEPAD",
        {BLANK_ROWS, {"CONFIG_INCREASE_THRUST", 112, "XBOX LB"}, {"CONFIG_DECREASE_THRUST", 113, "XBOX RB"},
            {"CONFIG_FIRE_GUN", 114, "XBOX X"}, {"CONFIG_FIRE_MISSILE", 115, "XBOX A"},
            {"CONFIG_WEAPON_CYCLE", 116, "XBOX RT"}, {"CONFIG_HYPERJUMP", 117, "XBOX BACK"},
            {"CONFIG_NEXT_TARGET", 118, "XBOX Y"}, {"CONFIG_PREV_TARGET", 119, "XBOX B"},
            {"CONFIG_MISSILE_JAMMER", 121, "XBOX LT"}}},
    {"FIRST PERSON",
        {{"FIRE WEAPON", 32, "MBUTTON00"}, {"MOVE FORWARD", 33, "W"}, {"MOVE BACKWARD", 34, "S"},
            {"STRAFE LEFT", 35, "A"}, {"STRAFE RIGHT", 36, "D"}, {"TURN LEFT", 37, "Q"}, {"TURN RIGHT", 38, "E"},
            {"MOVE UP (JETPACK ON)", 39, "F"}, {"MOVE DOWN (JETPACK ON)", 40, "Z"},
            {"ROLL LEFT (SPACE ONLY)", 41, "SHIFT+A"}, {"ROLL RIGHT (SPACE ONLY)", 42, "SHIFT+D"},
            {"PITCH LEFT (SPACE ONLY)", 43, "SHIFT+W"}, {"PITCH RIGHT (SPACE ONLY)", 44, "SHIFT+S"},
            {"CROUCH", 45, "C"}, {"JUMP", 46, "SPACE"}, {"PRONE", 47, "X"}, {"PRONEDIVE", 94, "V"},
            {"RUNWALK TOGGLE", 49, "BACK"}, {"RUN", 50, "SHIFT+W"}, {"SALUTE", 52, ";"}, {"WAVE", 53, "'"},
            {"FOLLOW ME", 54, "SHIFT+;"}, {"HOLD POSITION", 55, "SHIFT+'"}, {"HOLSTER WEAPON", 70, "0"},
            {"WEAPON 1", 71, "1"}, {"WEAPON 2", 72, "2"}, {"WEAPON 3", 73, "3"}, {"DIE", 74, "4"}, {"APM", 75, "5"},
            {"GRENADE (FLASH)", 76, "6"}, {"GRENADE (FRAG)", 77, "7"}, {"GRENADE (SMOKE)", 78, "8"},
            {"GRENADE (PROX)", 79, "9"}, {"MEDKIT", 80, "M"}, {"TOOLKIT", 81, "K"}, {"PRL/PSU/PSS", 91, "]"},
            {"TDU/WDU", 92, "["}, {"RELOAD WEAPON", 82, "R"}, {"WEAPON MODE", 93, "G"}}},
    {nullptr, {}},
};

#undef BLANK_ROWS

void cut_option_words(const char* text, ConfigOptionWords& words)
{
    words.fill("");
    // The last slot stays empty: it ends the list.
    for (int count = 0; text != nullptr && count < config_option_slots - 1; ++count) {
        // From "'LOW' 'HIGH'" this cuts LOW, then goes on behind its closing quote to HIGH.
        // Characters between pairs are ignored, and a quote without a partner ends the cutting
        // with the earlier words kept.
        const char* const open = std::strchr(text, '\'');
        const char* const close = open != nullptr ? std::strchr(open + 1, '\'') : nullptr;
        if (close == nullptr)
            return;
        words[static_cast<size_t>(count)].assign(open + 1, close);
        text = close + 1;
    }
}

int option_count(const ConfigOptionWords& words)
{
    const auto end = std::find(words.begin(), words.end(), std::string());
    return static_cast<int>(end - words.begin());
}

void resolution_words(const std::vector<platform::gpu::DisplayMode>& modes, const platform::gpu::DisplayMode& desktop,
    ConfigOptionWords& words)
{
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    for (const platform::gpu::DisplayMode& mode : modes)
        sizes.emplace_back(mode.width, mode.height);
    for (const char* const supported : supported_resolutions) {
        unsigned width = 0;
        unsigned height = 0;
        // Both sides must fit: a 1366x768 desktop admits 1280x768 but not 1152x864, which is
        // narrower yet too tall.
        if (std::sscanf(supported, "%ux%u", &width, &height) == 2 && width <= desktop.width && height <= desktop.height)
            sizes.emplace_back(width, height);
    }
    // By pixel count; the width parts sizes of one count, so that equal sizes lie together.
    std::sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        // Widened before multiplying, so that two 32-bit sides can't overflow. 1440x900, with
        // 1296000 pixels, sorts before the narrower 1280x1024, with 1310720.
        const uint64_t pixels_a = static_cast<uint64_t>(a.first) * a.second;
        const uint64_t pixels_b = static_cast<uint64_t>(b.first) * b.second;
        return pixels_a != pixels_b ? pixels_a < pixels_b : a.first < b.first;
    });
    // Only equal neighbours are dropped, so this needs the sort first. A size that came from
    // several modes, or from both sources, is left once, which also keeps the count below within
    // the slots.
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    words.fill("");
    int count = 0;
    for (const auto& [width, height] : sizes) {
        char word[32];
        std::snprintf(word, sizeof word, "%ux%u", width, height);
        // The string_view makes the search compare characters; two plain pointers would be
        // compared by address.
        if (std::find(std::begin(supported_resolutions), std::end(supported_resolutions), std::string_view(word)) !=
            std::end(supported_resolutions))
            words[static_cast<size_t>(count++)] = word;
    }
}
