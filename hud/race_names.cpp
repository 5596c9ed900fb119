#include "hud/race_names.h"

namespace {

constexpr int race_names_count = 15;

constexpr const char* race_abbrevs[race_names_count] = {
    "MUL", "TER", "EMP", "VES", "CRE", "KAN", "MAN", "ZEL", "VAL", "FAL", "GAM", "SYR", "DRO", "GAL", "UXP",
};

// TODO(stand-in): the localised race names are not built yet; the career screen's names stand
// for races 1 to 12, the three-letter forms for the others.
constexpr const char* race_display_names[race_names_count] = {
    "MUL",      "TERRAN",  "EMPIRIAN", "VESPERON", "CREDIAN", "KANDORIAN", "MANDORIAN", "ZELON",
    "VALKERIE", "FALKERIE", "GAMMULAN", "SYRION",  "DROIDAN", "GAL",       "UXP",
};

bool race_names_known(int race)
{
    return race >= 0 && race < race_names_count;
}

}  // namespace

const char* race_abbrev(int race)
{
    return race_names_known(race) ? race_abbrevs[race] : "";
}

const char* race_name(int race)
{
    return race_names_known(race) ? race_display_names[race] : "";
}

// TODO(stand-in): the localised caste names are not built yet; every caste reads as outside the
// table.
const char* caste_name(int caste)
{
    (void)caste;
    return "---";
}
