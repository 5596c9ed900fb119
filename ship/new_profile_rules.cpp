/*
 * Holds the rules behind the new-profile form and turns a filled form into a game record. The form
 * is a chain of lists: caste gives the careers; caste, race and career decide the regions and
 * asset types; the region gives the bases and the type gives the asset classes.
 * new_profile_refresh() rebuilds the chain from the changed field downward and then clamps the
 * selections. The chosen_ getters read those lists and report an empty one as null or as career
 * code 10, meaning none. new_profile_asset() finally writes the choices into the global gamer,
 * both around and after newGame().
 */
#include "ship/new_profile_rules.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/asset_manager.h"
#include "core/data_error_log.h"
#include "core/diagnostics.h"
#include "core/launch_bases.h"
#include "core/loadouts.h"
#include "core/race_affinity.h"
#include "ship/entity_defs.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/player_gear.h"
#include "ship/rooms.h"

uint8_t new_game_is_roam = 0;
NewProfileForm new_profile_form;

const char* const PROFILE_SEX_NAMES[profile_sex_count] = {"MALE", "FEMALE"};
const char* const PROFILE_RACE_NAMES[profile_race_count] = {"", "TERRAN", "EMPIRIAN", "VESPERON", "CREDIAN",
    "KANDORIAN", "MANDORIAN", "ZELON", "VALKERIE", "FALKERIE", "GAMMULAN", "SYRION", "DROIDAN"};
const char* const PROFILE_CASTE_NAMES[profile_caste_count] = {"EARTHCOM", "INSURGENT", "MILITARY", "EXPLORER", "",
    "SCIENTIST", "POLICE", "RAIDER", "ASSASSIN", "DIPLOMAT", "MERCENARY", "PARAMEDIC", "", "TRADER", "", "COMMERCIAL",
    "", "", "", "", ""};
const char* const PROFILE_CAREER_NAMES[profile_career_codes] = {"COMMANDER", "PLANETARY SUPPORT PILOT",
    "ELITE FORCE PILOT", "MOBILE INFANTRY MARINE", "ELITE FORCE MARINE", "ASSAULT FORCE MARINE",
    "RECON FORCE MARINE", "ENGINEERING CORPS MARINE", "MEDICAL CORPS MARINE", "SPACE FORCE MARINE"};

// Group code of each caste, indexed by caste number; -1 marks the numbers without a name.
// Insurgent and military share code 3, which is why caste_rule() also compares names.
const int AFFILIATION_CODES[profile_caste_count] = {4, 3, 3, 1, -1, 1, 1, 2, 2, 1, 2, 1, -1, 1, -1, 1, -1, -1, -1,
    -1, -1};
// Row is the code of the player's caste, column that of the base; 1 admits. Raiders, assassins and
// mercenaries (code 2) reach only bases of code 2, while code 1 castes reach any coded base except
// those.
const int AFFILIATION_CAREERS[5][5] = {
    {1, 1, 1, 1, 1}, {1, 1, 0, 1, 1}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
// A 1 lets the caste start at a base whatever its race: raider, assassin and mercenary.
const int AFFILIATION_ROAM[profile_caste_count] = {0, 0, 0, 0, -1, 0, 0, 1, 1, 0, 1, 0, -1, 0, -1, 0, -1, -1, -1,
    -1, -1};

namespace {

constexpr int default_selection[profile_field_count] = {0, profile_race_terran, profile_caste_military, 0, 0, 0, 1, 2, 0, 0};

constexpr const char* excluded_region_prefixes[] = {"mp_proconz", "mp_tapestranz", "mp_castrinz", "mp_somarisz",
    "mp_gaulanz", "mp_junaez", "mp_foronz", "mp_raleanz", "mp_gendarz", "mp_paleanz", "mp_rovarixz", "mp_nzonez",
    "procon", "tapestran", "castrin", "somaris", "gaulan", "junae", "foron", "ralean", "gendar", "palean", "rovarix",
    "galadran"};

constexpr int career_space_force_marine = 9;
constexpr int career_none = 10;
constexpr int caste_diplomat = 9;
constexpr int female = 1;

// Player and pilot places of a fighter start.
constexpr int fighter_cockpit_room = 59;
constexpr int fighter_pilot_assignment = 745;
constexpr int pilot_quarters_room = 9;
constexpr int shuttle_cockpit_room = 75;
constexpr int shuttle_assignment = 842;
constexpr int first_pilot_id = 9;

bool same(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool rules_contains(const char* text, const char* word)
{
    return text != nullptr && std::strstr(text, word) != nullptr;
}

bool is_space_region(const std::string& region)
{
    // Space regions are marked by a trailing capital Z; the test is case-sensitive. region_label()
    // and new_profile_build() strip the mark again before the name is used.
    return !region.empty() && region.back() == 'Z';
}

bool excluded_region(const std::string& region)
{
    return std::ranges::any_of(excluded_region_prefixes, [&region](const char* prefix) {
        // Only the length of the prefix is compared, ignoring case, so any region whose name
        // begins with an entry is left out, not just an exact match.
        return strncasecmp(region.c_str(), prefix, std::strlen(prefix)) == 0;
    });
}

int race_index(const std::string& name)
{
    // Starts at 1 because entry 0 is blank; an empty race name thus gives -1 and not 0.
    for (int i = 1; i < profile_race_count; ++i) {
        if (same(name, PROFILE_RACE_NAMES[i]))
            return i;
    }
    return -1;
}

int clamp_to(int index, std::size_t size)
{
    // An empty list gives 0, which entry_at() then turns into null. With three entries, 7 becomes
    // 2 and -1 becomes 0.
    return size == 0 ? 0 : std::clamp(index, 0, static_cast<int>(size) - 1);
}

template <typename T>
const T* entry_at(const std::vector<T>& list, int index)
{
    // The pointer leads into the list itself and is valid only until that list is rebuilt.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// Walks the bases of the table, which ends with an entry without a name.
template <typename F>
void for_each_base(F&& visit)
{
    for (const LaunchBaseDef& base : launch_base_defs) {
        if (base.name.empty())
            break;
        // A return inside the visitor ends just that visit, so callers skip a base with it but
        // cannot stop the walk.
        visit(base);
    }
}

bool caste_rule(const LaunchBaseDef& base, int caste)
{
    const int own = AFFILIATION_CODES[caste];
    const int theirs = affiliation_code(base.affiliation);
    // A caste or a base without a code would index the table out of its rows: no such start.
    if (own < 0 || theirs < 0)
        return false;
    // Needed because the table alone would admit them: diplomat and police have code 1, insurgent
    // bases code 3, and row 1 holds a 1 there.
    if (same(base.affiliation, "insurgent") && (caste == caste_diplomat || caste == profile_caste_police))
        return false;
    // Earthcom and military accept each other. This must come before the checks below: row 4
    // refuses column 3, and the name check refuses a military player at an Earthcom base.
    if ((same(base.affiliation, "military") && caste == profile_caste_earthcom) ||
        (same(base.affiliation, "earthcom") && caste == profile_caste_military))
        return true;
    // Military and insurgent both have code 3, so the table would let each start at the other's
    // bases. Comparing the names keeps them apart.
    if (own == 3 && !same(base.affiliation, PROFILE_CASTE_NAMES[caste]))
        return false;
    return AFFILIATION_CAREERS[own][theirs] != 0;
}

bool race_rule(const LaunchBaseDef& base, int caste, int race)
{
    // The caste exemption is asked first, then a mixed base, and last the affinity of the base's
    // race to the player's, which must reach 100.
    return AFFILIATION_ROAM[caste] == 1 || same(base_race(base), "MIXED") ||
           race_affinity(race_index(base_race(base)), race) >= 100;
}

const EntityCaste* chosen_caste(const NewProfileForm& form)
{
    return entity_defs.findCaste(PROFILE_CASTE_NAMES[form.selection[field_caste]]);
}

void build_careers(NewProfileForm& form)
{
    form.careers.clear();
    const EntityCaste* const caste = chosen_caste(form);
    if (caste == nullptr) {
        log_fatal_error("Race is missing in base");
        return;
    }
    for (const EntityCareer& career : caste->careers) {
        if (form.careers.size() == NewProfileForm::career_limit)
            break;
        // A career whose name matches no known one is still listed, with code 10. Choosing it
        // leaves the regions, types and classes empty, as those builders stop at that code.
        int code = career_none;
        for (int c = 0; c < profile_career_codes; ++c) {
            if (same(career.name, PROFILE_CAREER_NAMES[c]))
                code = c;
        }
        form.careers.push_back({career.name, code,
            career_picture(code, form.selection[field_sex], form.selection[field_race])});
    }
}

void build_regions(NewProfileForm& form)
{
    form.regions.clear();
    const int code = chosen_career_code(form);
    if (code >= career_none)
        return;
    // Repeats the bypass at the top of base_admits(): a debug log at level 1 or higher, or a
    // marine career (3-8), skips the affiliation and race rules. Keep the two conditions alike.
    // The excluded prefixes and the space or planet rule still apply.
    const bool anything_goes = (debug_log != nullptr && debug_level >= 1) || (code >= 3 && code <= 8);
    for_each_base([&](const LaunchBaseDef& base) {
        const std::string& region = base_region(base);
        if (excluded_region(region) || form.regions.size() == NewProfileForm::region_limit)
            return;
        if (!anything_goes && !base_admits(base, form.selection[field_caste], form.selection[field_race], code))
            return;
        if (!region_kind_allowed(code, region))
            return;
        // Many bases can share a region. The first spelling met is kept and later ones that differ
        // only in case are dropped, so the list follows the order of the base table.
        if (std::ranges::none_of(form.regions, [&region](const std::string& r) { return same(r, region.c_str()); }))
            form.regions.push_back(region);
    });
    form.selection[field_region] = 0;
}

void build_bases(NewProfileForm& form)
{
    form.bases.clear();
    const std::string* const region = entry_at(form.regions, form.selection[field_region]);
    if (region != nullptr) {
        for_each_base([&](const LaunchBaseDef& base) {
            if (same(base_region(base), region->c_str()) && form.bases.size() < NewProfileForm::region_limit)
                form.bases.push_back(base);
        });
    }
    form.selection[field_base] = 0;
}

void build_types(NewProfileForm& form)
{
    form.types.clear();
    const EntityCaste* const caste = chosen_caste(form);
    const ProfileCareer* const chosen = entry_at(form.careers, form.selection[field_career]);
    if (caste == nullptr || chosen == nullptr || chosen->code >= career_none)
        return;
    const EntityCareer* const career = find_career(*caste, chosen->name);
    if (career == nullptr) {
        log_fatal_error("Career is missing in base");
        return;
    }
    for (std::string& type : career_types_for_race(*career, PROFILE_RACE_NAMES[form.selection[field_race]])) {
        if (form.types.size() < NewProfileForm::type_limit)
            form.types.push_back(std::move(type));
    }
}

void build_classes(NewProfileForm& form)
{
    form.classes.clear();
    const char* const type = chosen_type(form);
    if (type == nullptr || chosen_career_code(form) >= career_none)
        return;
    for (int i = 0; i < asset_manager.count() && form.classes.size() < NewProfileForm::class_limit; ++i) {
        const AssetClass* const asset = asset_manager.get(i);
        // The form keeps bare pointers to the manager's classes, not copies, so the list must be
        // rebuilt if those classes are ever replaced.
        if (strcasecmp(asset->second_key, type) == 0)
            form.classes.push_back(asset);
    }
}

void clamp_selections(NewProfileForm& form)
{
    int* const s = form.selection;
    s[field_career] = clamp_to(s[field_career], form.careers.size());
    s[field_region] = clamp_to(s[field_region], form.regions.size());
    s[field_base] = clamp_to(s[field_base], form.bases.size());
    s[field_asset_type] = clamp_to(s[field_asset_type], form.types.size());
    s[field_asset_class] = clamp_to(s[field_asset_class], form.classes.size());
    s[field_loadout] = clamp_to(s[field_loadout], profile_loadout_labels);
    s[field_gear] = clamp_to(s[field_gear], player_gear.labels.size());
}

bool is_capital_kind(const char* kind)
{
    // The search is case-sensitive and expects capitals, so pass it the result of chosen_kind(). A
    // match anywhere in the text counts.
    return rules_contains(kind, "CARRIER") || rules_contains(kind, "CRUISER") || rules_contains(kind, "TRANSPORT");
}

// The chosen class's kind, upper-cased: its first ASSET token.
std::string chosen_kind(const NewProfileForm& form)
{
    const AssetClass* const asset = chosen_asset_class(form);
    std::string kind = asset != nullptr ? asset->type_text : "";
    // Goes through unsigned char because toupper() is undefined for negative char values.
    std::ranges::transform(kind, kind.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return kind;
}

template <std::size_t N>
void copy_text(char (&field)[N], const std::string& text)
{
    // The array size is deduced from the field, so longer text is cut to N - 1 characters and
    // still terminated. The "%s" keeps percent signs in a typed name from being read as formats.
    std::snprintf(field, N, "%s", text.c_str());
}

void move_to_room(GAMER_CLASS& record, int id, int room, int16_t assignment)
{
    PERSON_CLASS* const person = record.crewMember(id);
    if (person == nullptr)
        return;
    // newGame() has already put the crew into rooms, so the person is taken off the old room's
    // occupants first; otherwise two rooms would list the same person.
    if (person->location != nullptr)
        person->location->removeOccupant(person);
    person->setLocation(record.rooms.at(static_cast<int16_t>(room)));
    person->assignment = assignment;
}

void set_up_craft(GAMER_CLASS& record, const std::string& kind, const char* class_name)
{
    // Capital ships are tested first and by substring, the small craft by their exact kind. A
    // class named "none" with any other kind changes nothing, so the values left by the earlier
    // steps stand.
    if (is_capital_kind(kind.c_str())) {
        record.commandsCapitalShip = 1;
        record.craftType = 0;
    } else if (kind == "FIGHTER" || kind == "CLOSE AIR") {
        record.commandsCapitalShip = 0;
        record.craftType = 1;
        // Person 0, the player, takes the cockpit that new_game_pilots() gave to the first pilot,
        // so ids 9 and 10 move to quarters, off duty.
        move_to_room(record, 0, fighter_cockpit_room, fighter_pilot_assignment);
        move_to_room(record, first_pilot_id, pilot_quarters_room, ASSIGN_OFF_DUTY);
        move_to_room(record, first_pilot_id + 1, pilot_quarters_room, ASSIGN_OFF_DUTY);
    } else if (strcasecmp(class_name, "none") != 0) {
        record.craftType = 3;
        if (kind == "SHUTTLE") {
            record.commandsCapitalShip = 2;
            record.craftType = 2;
            move_to_room(record, 0, shuttle_cockpit_room, shuttle_assignment);
        }
    }
}

}  // namespace

void new_profile_reset_selections(NewProfileForm& form)
{
    std::ranges::copy(default_selection, form.selection);
}

// The base table keeps the region in the field called label. Go through this accessor and
// base_race() rather than trusting the field names.
const std::string& base_region(const LaunchBaseDef& base)
{
    return base.label;
}

// The race is stored in the field called career; it is compared with the race names and with
// "MIXED".
const std::string& base_race(const LaunchBaseDef& base)
{
    return base.career;
}

int affiliation_code(const std::string& word)
{
    for (int i = 0; i < profile_caste_count; ++i) {
        if (PROFILE_CASTE_NAMES[i][0] != '\0' && same(word, PROFILE_CASTE_NAMES[i]))
            return AFFILIATION_CODES[i];
    }
    return -1;
}

bool base_admits(const LaunchBaseDef& base, int caste, int race, int career_code)
{
    if ((debug_log != nullptr && debug_level >= 1) || (career_code >= 3 && career_code <= 8))
        return true;
    // Guards the caste tables, which caste_rule() and race_rule() index without a check of their
    // own.
    if (caste < 0 || caste >= profile_caste_count)
        return false;
    return caste_rule(base, caste) && race_rule(base, caste, race);
}

bool region_kind_allowed(int career_code, const std::string& region)
{
    const bool space = is_space_region(region);
    switch (career_code) {
    // Commanders (0) and space marines (9) start in space, career 2 anywhere, and 1 and 3-8 on
    // planets. Code 10 and negative codes fail in the default branch.
    case 0:
    case career_space_force_marine: return space;
    case 2: return true;
    default: return !space && career_code >= 0 && career_code < career_none;
    }
}

std::string region_label(const std::string& region)
{
    // "ABCZ" becomes "ABC (S)", while "ABC" becomes "ABC (P)".
    if (is_space_region(region))
        return region.substr(0, region.size() - 1) + " (S)";
    return region + " (P)";
}

std::string base_label(const std::string& name)
{
    std::string label = name;
    for_each_base([&](const LaunchBaseDef& base) {
        // Only the first base of that name adds its tag: once label has changed, the first
        // comparison fails for the rest. A Terran military base X reads "X [TER/MIL]"; a name not
        // in the table comes back as it was.
        if (label == name && base.name == name)
            label = name + " [" + base_race(base).substr(0, 3) + "/" + base.affiliation.substr(0, 3) + "]";
    });
    return label;
}

int chosen_career_code(const NewProfileForm& form)
{
    const ProfileCareer* const career = entry_at(form.careers, form.selection[field_career]);
    return career != nullptr ? career->code : career_none;
}

const AssetClass* chosen_asset_class(const NewProfileForm& form)
{
    const AssetClass* const* const asset = entry_at(form.classes, form.selection[field_asset_class]);
    return asset != nullptr ? *asset : nullptr;
}

const LaunchBaseDef* chosen_base(const NewProfileForm& form)
{
    return entry_at(form.bases, form.selection[field_base]);
}

const char* chosen_type(const NewProfileForm& form)
{
    const std::string* const type = entry_at(form.types, form.selection[field_asset_type]);
    return type != nullptr ? type->c_str() : nullptr;
}

// Fields are compared by position, so a change rebuilds its own dependants and everything further
// down. Pass -1 for a full rebuild that keeps the stored asset type and class, for instance after
// new_profile_reset_selections().
void new_profile_refresh(NewProfileForm& form, int field)
{
    int* const s = form.selection;
    // Castes 0 and 1, Earthcom and insurgent, are open to Terrans only; another race falls back to
    // military. This must precede build_careers(), which reads the caste.
    if (field == field_race && !same(PROFILE_RACE_NAMES[s[field_race]], "Terran") && s[field_caste] < 2)
        s[field_caste] = profile_caste_military;
    if (field <= field_caste) {
        s[field_career] = 0;
        build_careers(form);
    }
    if (field <= field_career) {
        const ProfileCareer* const career = entry_at(form.careers, s[field_career]);
        player_gear.form_career = career != nullptr ? career->name : "";
        build_regions(form);
        // A real change makes the old type index meaningless in the new list, so it returns to 0.
        // A full refresh keeps it and relies on the clamp further down.
        if (field != -1)
            s[field_asset_type] = 0;
        build_types(form);
        build_gear_labels(-1);
        s[field_gear] = 0;
        player_gear.index = 0;
        if (gamer != nullptr)
            player_gear_apply(chosen_career_code(form), false);
    }
    if (field <= field_region)
        build_bases(form);
    if (field <= field_asset_type) {
        if (field != -1)
            s[field_asset_class] = 0;
        s[field_asset_type] = clamp_to(s[field_asset_type], form.types.size());
        build_classes(form);
    }
    if (field <= field_asset_class)
        s[field_loadout] = 0;
    // Comes last because the lists may have shrunk, leaving a kept index past the end.
    clamp_selections(form);
}

std::string career_picture(int code, int sex, int race)
{
    static constexpr const char* suffixes[profile_career_codes] = {
        "", "plt", "plt", "mim", "efm", "afm", "rfm", "ecm", "mcm", "sfm"};
    // The fallback for code 10 and other unknown codes. Code 4 gives "career_efm.bmp"; a female
    // Terran commander gives "career_fcmdr_TERRAN.bmp".
    std::string suffix = "plt";
    if (code == 0)
        suffix = std::string(sex == female ? "fcmdr" : "mcmdr") + "_" +
                 (race > 0 && race < profile_race_count ? PROFILE_RACE_NAMES[race] : "");
    else if (code > 0 && code < profile_career_codes)
        suffix = suffixes[code];
    return "career_" + suffix + ".bmp";
}

std::string prefixed_asset_name(const char* name, int caste, int race)
{
    if (strcasecmp(name, "none") == 0)
        return name;
    const char* prefix = "UCV-";
    if (caste == profile_caste_earthcom)
        prefix = "ECV-";
    else if (caste == profile_caste_insurgent)
        prefix = "ICV-";
    else if (caste == profile_caste_military && race == profile_race_terran)
        prefix = "GCV-";
    std::string result = name;
    // A name that already has a prefix of this form, in either case, gets its first four
    // characters exchanged rather than a second prefix. For an insurgent both "GCV-Alpha" and
    // "Alpha" become "ICV-Alpha".
    if (result.size() >= 4 && strncasecmp(result.c_str() + 1, "cv-", 3) == 0)
        return result.replace(0, 4, prefix);
    return prefix + result;
}

std::string self_model_for(int career_code, int sex)
{
    static constexpr const char* models[profile_career_codes] = {"officer_mcmdr.3d", "pilot_male.3d",
        "pilot_female.3d", "marine_infantry.3d", "marine_eforce.3d", "marine_aforce.3d", "marine_rforce.3d",
        "marine_ecorps.3d", "marine_mcorps.3d", "marine_sforce.3d"};
    if (career_code < 0 || career_code >= profile_career_codes)
        return "";
    std::string model = models[career_code];
    // Index 8 is the "m" in "officer_mcmdr.3d", so this yields "officer_fcmdr.3d". Renaming that
    // model file means adjusting the index.
    if (career_code == 0 && sex == female)
        model[8] = 'f';
    return model;
}

std::string self_texture_for(int career_code, int sex, int race)
{
    // Only commanders have a texture of their own. A male Empirian one gives
    // "officer_mcmdr_empirian.tga", lower-cased as a whole because the race names are in capitals.
    if (career_code != 0)
        return "";
    char texture[64];
    std::snprintf(texture, sizeof texture, "officer_%scmdr_%s.tga", sex == female ? "f" : "m",
        race > 0 && race < profile_race_count ? PROFILE_RACE_NAMES[race] : "");
    std::string lower = texture;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

const char* career_prefix(int career_code)
{
    if (career_code == 0)
        return "cmdr";
    if (career_code == 1)
        return "psp";
    if (career_code == 2)
        return "efp";
    if (career_code >= 3 && career_code <= 8)
        return "mrn";
    return career_code == career_space_force_marine ? "sfm" : "";
}

// The letter tells roam from campaign: career 0 gives "cmdr_R0000" or "cmdr_C0000".
std::string scenario_file_for(int career_code, bool roam)
{
    char file[16];
    std::snprintf(file, sizeof file, "%s_%c0000", career_prefix(career_code), roam ? 'R' : 'C');
    return file;
}

void new_profile_build(GAMER_CLASS& record, const NewProfileForm& form)
{
    const int* const s = form.selection;
    const int code = chosen_career_code(form);
    copy_text(record.name, form.player_name);
    record.sex = static_cast<int16_t>(s[field_sex]);
    record.race = static_cast<int16_t>(s[field_race]);
    record.caste = static_cast<int16_t>(s[field_caste]);
    record.career = static_cast<int16_t>(code);

    // Only capital ships carry the name typed by the player; for other kinds the record gets
    // "NONE".
    const std::string asset_name = is_capital_kind(chosen_kind(form).c_str()) ? form.asset_name : "";
    copy_text(record.assetName,
        asset_name.empty() ? std::string("NONE") : prefixed_asset_name(asset_name.c_str(), record.caste, record.race));
    const AssetClass* const asset = chosen_asset_class(form);
    // Marine careers 3-8 and code 10 have no asset of their own, so class and model are written as
    // "NONE" even if the form has a class selected.
    const bool with_asset = code == 0 || code == 1 || code == 2 || code == career_space_force_marine;
    copy_text(record.assetClass, with_asset && asset != nullptr ? asset->className() : "NONE");
    copy_text(record.assetModel, with_asset && asset != nullptr ? asset->name() : "NONE");

    const LaunchBaseDef* const base = chosen_base(form);
    const std::string base_name = base != nullptr ? base->name : "";
    std::string region = base != nullptr ? base_region(*base) : "";
    copy_text(record.launchBase, base_name);
    copy_text(record.dockLocation, base_name);
    copy_text(record.startRegion, region);
    // startRegion above keeps the trailing Z, while currentLocation is stored without it; hence
    // the cut comes between the two copies.
    if (is_space_region(region))
        region.pop_back();
    copy_text(record.currentLocation, region);
    copy_text(record.launchZone, base != nullptr ? base->zone : "");

    const bool roam = new_game_is_roam != 0;
    record.gameMode = static_cast<int16_t>(roam ? 0 : game_mode_campaign);
    copy_text(record.scenarioFile, scenario_file_for(code, roam));
    copy_text(record.selfModel, self_model_for(code, record.sex));
    copy_text(record.selfTexture, self_texture_for(code, record.sex, record.race));

    const int loadout = s[field_loadout];
    // Selection 0 means no chosen loadout and leaves the fighter as it is; selection n takes entry
    // n - 1. The shorter of the two sizes limits the copy.
    if (loadout > 0 && static_cast<std::size_t>(loadout - 1) < loadouts.size()) {
        for (int i = 0; i < loadout_size && i < craft_loadout_size; ++i)
            record.fighters[0].loadout[i] = static_cast<int16_t>(loadouts[static_cast<std::size_t>(loadout - 1)].values[i]);
    }
}

// Starts the game from the form and returns the number of the first screen: 5 if the chosen base
// lies in a space region, otherwise 4, also when there is no game record.
int new_profile_asset(const NewProfileForm& form, bool slot_was_empty)
{
    if (gamer == nullptr)
        return 4;
    GAMER_CLASS& record = *gamer;
    const int code = chosen_career_code(form);
    const AssetClass* const asset = code < career_none ? chosen_asset_class(form) : nullptr;
    // An empty slot has no career or names yet, and newGame() reads the career, so the form is
    // written once beforehand.
    if (slot_was_empty)
        new_profile_build(record, form);
    const std::string kind = code < career_none ? chosen_kind(form) : "NONE";
    // Written for used slots as well, so that newGame() equips the ship for the class chosen now
    // and not for the one the slot held before.
    if (asset != nullptr) {
        copy_text(record.assetModel, asset->name());
        copy_text(record.assetClass, asset->className());
    }
    record.newGame(0);
    // Needed after newGame(), which set the mode to 0, wrote the roam scenario name and
    // initialised the fighters. This pass restores the campaign choice and the selected loadout.
    new_profile_build(record, form);

    const LaunchBaseDef* const base = chosen_base(form);
    const int start_screen = base != nullptr && is_space_region(base_region(*base)) ? 5 : 4;
    // Has to follow newGame(), as it moves people between rooms that exist only then, and the
    // rebuild above, as it reads the class text written there.
    set_up_craft(record, kind, record.assetClass);
    // newGame() gave shuttle 0 a team and possibly a vehicle; for careers other than commander
    // both are taken away again.
    if (code != 0) {
        record.shuttles[0].team = carried_none;
        record.shuttles[0].vehicle = carried_none;
    }
    player_gear_apply(-1, true);
    // Run again because the shuttle and gear changes above come after the count made inside
    // newGame().
    record.recomputeBays();
    if (base != nullptr) {
        // A base name without an index gives a negative value, and the record's market is then
        // left alone.
        const int market = launch_base_index(base->name);
        if (market >= 0)
            record.setMarket(market);
    }
    record.captainsLogDate();
    return start_screen;
}
