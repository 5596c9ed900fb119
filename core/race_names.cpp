/*
 * Turns race and caste numbers into abbreviations and display names, and names back into numbers.
 * Races and castes each have a constant table of abbreviations and text keys, with a parallel
 * array of localised names that starts out null. The two init functions fill those arrays;
 * race_names_pick chooses between the localised name and the abbreviation, and race_names_find
 * searches through the same choice, so a search matches what race_name or caste_name returns at
 * that moment.
 */
#include "core/race_names.h"

#include <strings.h>

#include "core/text_table.h"

namespace {

constexpr const char* race_names_outside = "---";

struct race_names_entry {
    const char* abbrev;
    // Null for a name that is not looked up in the text table.
    const char* key;
};

// The position in the list is the race number, so rows cannot be reordered without renumbering the
// races.
constexpr race_names_entry race_names_races[race_table_size] = {
    {"MUL", "INFO_R_MIX"}, {"TER", "INFO_R_TER"}, {"EMP", "INFO_R_EMP"}, {"VES", "INFO_R_VES"},
    {"CRE", "INFO_R_CRE"}, {"KAN", "INFO_R_KAN"}, {"MAN", "INFO_R_MAN"}, {"ZEL", "INFO_R_ZEL"},
    {"VAL", "INFO_R_VAL"}, {"FAL", "INFO_R_FAL"}, {"GAM", "INFO_R_GAM"}, {"SYR", "INFO_R_SYR"},
    {"DRO", "INFO_R_DRO"}, {"GAL", "INFO_R_GAL"}, {"UXP", nullptr},
};
// Unexplored space keeps its literal name in every language.
constexpr const char* race_names_unexplored = "UNEXPLORED";

constexpr race_names_entry race_names_castes[caste_table_size] = {
    {"MIL", "INFO_U_MIL"}, {"EXP", "INFO_U_EXP"}, {"COL", "INFO_U_COL"}, {"SCI", "INFO_U_SCI"},
    {"EAR", "INFO_U_EAR"}, {"POL", "INFO_U_POL"}, {"RAI", "INFO_U_RAI"}, {"INS", "INFO_U_INS"},
    {"ASS", "INFO_U_ASS"}, {"DIP", "INFO_U_DIP"}, {"MER", "INFO_U_MER"}, {"PAR", "INFO_U_PAR"},
    {"HAC", "INFO_U_HAC"}, {"TRA", "INFO_U_TRA"}, {"CRI", "INFO_U_CRI"}, {"COM", "INFO_U_COM"},
    {"JOU", "INFO_U_JOU"}, {"WOR", "INFO_U_WOR"}, {"TOU", "INFO_U_TOU"}, {"HAZ", "INFO_U_HAZ"},
    {"HAR", "INFO_U_HARMLESS"}, {"AGG", "INFO_U_AGGRESSIVE"}, {"ANY", "INFO_U_ANYCASTE"},
};

// Until the tables are filled the names read as the three-letter forms.
const char* race_names_localised[race_table_size] = {};
// Only pointers are kept, so the texts behind them must outlive their use here.
const char* caste_names_localised[caste_table_size] = {};

bool race_names_inside(int index, int size)
{
    return index >= 0 && index < size;
}

// The fallback works entry by entry: one missing localised name shows its abbreviation while the
// others stay localised.
const char* race_names_pick(const char* const* names, const race_names_entry* entries, int index, int size)
{
    if (!race_names_inside(index, size))
        return race_names_outside;
    return names[index] != nullptr ? names[index] : entries[index].abbrev;
}

// Case is ignored and the first match wins. Null and unknown texts give 0, the same result as a
// match on the first entry. Once a localised name is set, the abbreviation stops matching unless
// the two read alike.
uint8_t race_names_find(const char* const* names, const race_names_entry* entries, int size, const char* text)
{
    if (text == nullptr)
        return 0;
    for (int i = 0; i < size; ++i) {
        if (strcasecmp(race_names_pick(names, entries, i, size), text) == 0)
            return static_cast<uint8_t>(i);
    }
    return 0;
}

}  // namespace

const char* race_abbrev(int race)
{
    return race_names_inside(race, race_table_size) ? race_names_races[race].abbrev : race_names_outside;
}

const char* caste_abbrev(int caste)
{
    return race_names_inside(caste, caste_table_size) ? race_names_castes[caste].abbrev : race_names_outside;
}

const char* race_name(int race)
{
    return race_names_pick(race_names_localised, race_names_races, race, race_table_size);
}

const char* caste_name(int caste)
{
    return race_names_pick(caste_names_localised, race_names_castes, caste, caste_table_size);
}

uint8_t race_from_name(const char* text)
{
    return race_names_find(race_names_localised, race_names_races, race_table_size, text);
}

uint8_t caste_from_name(const char* text)
{
    return race_names_find(caste_names_localised, race_names_castes, caste_table_size, text);
}

// The names are fetched once here, and race_name returns these pointers until the next call.
void race_names_init()
{
    for (int i = 0; i < race_table_size; ++i) {
        const char* const key = race_names_races[i].key;
        race_names_localised[i] = key != nullptr ? text_lookup(key) : race_names_unexplored;
    }
}

// Each listed caste has a key, so the null test of race_names_init is not needed; a row without a
// key would need it.
void caste_names_init()
{
    for (int i = 0; i < caste_table_size; ++i)
        caste_names_localised[i] = text_lookup(race_names_castes[i].key);
}
