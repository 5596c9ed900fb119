/*
 * Looks up career abbreviations and rank titles in fixed tables. Numbers outside the tables give
 * an empty string instead of null, so the result can be printed without a test. Ten careers share
 * three ladders of five titles.
 */
#include "hud/rank_names.h"

#include "ship/gamer.h"

namespace {

constexpr int rank_names_careers = 10;
constexpr int rank_names_ranks = 5;

constexpr const char* rank_names_abbrevs[rank_names_careers] = {
    "CMDR", "PSP", "EFP", "MIM", "EFM", "AFM", "RFM", "ECM", "MCM", "SFM",
};

constexpr const char* rank_names_commander[rank_names_ranks] = {
    "CMDR", "FLT. CMDR", "STR. CMDR", "TAC. CMDR", "SUP. CMDR",
};
constexpr const char* rank_names_pilot[rank_names_ranks] = {
    "ENSIGN", "LIEUTENANT", "MAJOR", "LT. CMDR", "CMDR",
};
constexpr const char* rank_names_marine[rank_names_ranks] = {
    "PRIVATE", "LANCE CORP.", "CORPORAL", "SERGEANT", "CMD. SERGEANT",
};

bool rank_names_inside(int index, int size)
{
    return index >= 0 && index < size;
}

// Careers 1 and 2 are the pilots, 3 and above the marines.
const char* const* rank_names_titles(int career)
{
    if (career == 0)
        return rank_names_commander;
    return career <= 2 ? rank_names_pilot : rank_names_marine;
}

}  // namespace

const char* career_abbrev(int career)
{
    return rank_names_inside(career, rank_names_careers) ? rank_names_abbrevs[career] : "";
}

const char* rank_name(int career, int rank)
{
    if (!rank_names_inside(career, rank_names_careers) || !rank_names_inside(rank, rank_names_ranks))
        return "";
    // Relies on the career test above, since rank_names_titles would take a negative career for a
    // pilot's. Career 4 with rank 2 picks the marine ladder and gives "CORPORAL".
    return rank_names_titles(career)[rank];
}

const char* player_rank_name()
{
    return gamer != nullptr ? rank_name(gamer->career, gamer->rank) : "";
}
