// What the new-profile form offers and what it makes of the choices: the option lists narrowed
// by caste, race and career under entity.ini, the launch bases a caste may start from, and the
// texts written into the new player record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/launch_bases.h"

class AssetClass;
class GAMER_CLASS;

// 1 after the main menu's roam choice, 0 after the campaign and multiplayer choices.
extern uint8_t new_game_is_roam;

inline constexpr int profile_sex_count = 2;
inline constexpr int profile_race_count = 13;   // index 0 is empty; 1-12 are the race codes
inline constexpr int profile_caste_count = 21;  // the caste codes, some of them empty
inline constexpr int profile_career_codes = 10;
inline constexpr int profile_loadout_labels = 11;
inline constexpr int profile_name_length = 19;

extern const char* const PROFILE_SEX_NAMES[profile_sex_count];
extern const char* const PROFILE_RACE_NAMES[profile_race_count];
extern const char* const PROFILE_CASTE_NAMES[profile_caste_count];
// The career names of career codes 0-9.
extern const char* const PROFILE_CAREER_NAMES[profile_career_codes];

inline constexpr int profile_caste_earthcom = 0;
inline constexpr int profile_caste_insurgent = 1;
inline constexpr int profile_caste_military = 2;
inline constexpr int profile_caste_explorer = 3;
inline constexpr int profile_caste_police = 6;
inline constexpr int profile_race_terran = 1;

// Which bases a caste may start at: each caste's affiliation code (-1 for the empty entries),
// which base codes a code admits, and the castes that may start at a base of any race.
extern const int AFFILIATION_CODES[profile_caste_count];
extern const int AFFILIATION_CAREERS[5][5];
extern const int AFFILIATION_ROAM[profile_caste_count];

// The form's fields, in row order.
enum ProfileField : int {
    field_sex,
    field_race,
    field_caste,
    field_career,
    field_region,
    field_base,
    field_asset_type,
    field_asset_class,
    field_loadout,
    field_gear,
    profile_field_count
};

struct ProfileCareer {
    std::string name;
    int code;  // position in PROFILE_CAREER_NAMES, 10 when absent
    std::string picture;
};

// The form's lists and choices. The lists are rebuilt as choices change; an index is always
// within its list (0 for an empty list).
struct NewProfileForm {
    static constexpr std::size_t career_limit = 10;
    static constexpr std::size_t region_limit = 256;
    static constexpr std::size_t type_limit = 20;
    static constexpr std::size_t class_limit = 10;

    int selection[profile_field_count] = {};
    std::vector<ProfileCareer> careers;
    std::vector<std::string> regions;
    // Copies: a new player record reads the base table again, which moves its entries.
    std::vector<LaunchBaseDef> bases;
    std::vector<std::string> types;
    std::vector<const AssetClass*> classes;
    char player_name[profile_name_length + 1] = {};
    char asset_name[profile_name_length + 1] = {};
};

extern NewProfileForm new_profile_form;

// The defaults every redraw of the profile list starts from.
void new_profile_reset_selections(NewProfileForm& form);

// The region a launch base lies in (the base table's first column), and its race.
const std::string& base_region(const LaunchBaseDef& base);
const std::string& base_race(const LaunchBaseDef& base);

// The affiliation code of a caste word such as "military" (without regard to case); -1 when it
// names no caste with a code.
int affiliation_code(const std::string& word);
// Whether a player of that caste, race and career may start at the base; debug level 1 passes
// every base.
bool base_admits(const LaunchBaseDef& base, int caste, int race, int career_code);
// Career 0 and 9 start in space, 2 anywhere, the others on a planet.
bool region_kind_allowed(int career_code, const std::string& region);

// "Name (S)" for a space region (trailing "Z"), else "Name (P)".
std::string region_label(const std::string& region);
// "Name [Rac/Aff]"; a name that is no launch base is returned unchanged.
std::string base_label(const std::string& name);

// The career code of the chosen career entry; 10 when none.
int chosen_career_code(const NewProfileForm& form);
const AssetClass* chosen_asset_class(const NewProfileForm& form);
const LaunchBaseDef* chosen_base(const NewProfileForm& form);
const char* chosen_type(const NewProfileForm& form);

// Rebuilds the lists after field f changed (-1 for the opening); a non-Terran race turns
// EARTHCOM and INSURGENT into MILITARY.
void new_profile_refresh(NewProfileForm& form, int field);

// "career_<suffix>.bmp" of a career code.
std::string career_picture(int code, int sex, int race);
// The asset name with the caste's prefix ("ECV-", "ICV-", "GCV-" for a Terran of the military,
// else "UCV-"); "none" is left alone.
std::string prefixed_asset_name(const char* name, int caste, int race);
std::string self_model_for(int career_code, int sex);
std::string self_texture_for(int career_code, int sex, int race);
// "<prefix>_C0000" in a campaign, "<prefix>_R0000" in a roam game.
std::string scenario_file_for(int career_code, bool roam);
// The scenario file prefix of a career code ("cmdr", "psp", "efp", "mrn", "sfm"; "" outside).
const char* career_prefix(int career_code);

// Writes the choices into the record.
void new_profile_build(GAMER_CLASS& record, const NewProfileForm& form);
// Sets the running record, just made for the profile, up from the choices: asset, game, gear and
// market; the start screen code (5 for a base in a space region, else 4).
int new_profile_asset(const NewProfileForm& form, bool slot_was_empty);
