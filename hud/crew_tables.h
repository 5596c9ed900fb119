// The fixed files and ids that go with the crew's groups: officers, pilots and marine kinds.
#pragma once

#include <iterator>

inline constexpr int crew_officer_count = 8;
inline constexpr int crew_pilot_count = 8;

// Officer posts 1-8, at index post - 1.
inline constexpr const char* crew_officer_portraits[crew_officer_count] = {
    "OFFICER_CE.BMP", "OFFICER_FLO.BMP", "OFFICER_CMO.BMP", "OFFICER_NO.BMP",
    "OFFICER_CO.BMP", "OFFICER_MO.BMP",  "OFFICER_RE.BMP",  "OFFICER_TO.BMP",
};
inline constexpr const char* crew_officer_models[crew_officer_count] = {
    "OFFICER_CE.3D", "OFFICER_FO.3D", "OFFICER_CMO.3D", "OFFICER_NO.3D",
    "OFFICER_CO.3D", "OFFICER_MO.3D", "OFFICER_RE.3D",  "OFFICER_TO.3D",
};

// Pilot index 0-7.
inline constexpr const char* crew_pilot_call_signs[crew_pilot_count] = {
    "Scorpion", "Nightwing", "Hellraiser", "Roamer", "Lace", "Rogue", "Shadow", "Starfire",
};
inline constexpr const char* crew_pilot_portraits[crew_pilot_count] = {
    "PILOT_SCORPION.BMP", "PILOT_NIGHTWING.BMP", "PILOT_HELLRAISER.BMP", "PILOT_ROAMER.BMP",
    "PILOT_LACE.BMP",     "PILOT_ROGUE.BMP",     "PILOT_SHADOW.BMP",     "PILOT_STARFIRE.BMP",
};
inline constexpr const char* crew_pilot_models[crew_pilot_count] = {
    "PILOT_SCORPION.3D", "PILOT_NIGHTWING.3D", "PILOT_HELLRAISER.3D", "PILOT_ROAMER.3D",
    "PILOT_LACE.3D",     "PILOT_ROGUE.3D",     "PILOT_SHADOW.3D",     "PILOT_STARFIRE.3D",
};

struct crew_marine_kind {
    int type;
    const char* portrait;
    const char* model;
    int class_id;
};

// The marine kinds; the last entry, infantry, stands for every type not listed.
inline constexpr crew_marine_kind crew_marine_kinds[] = {
    {1, "MARINE_EFORCE.BMP", "MARINE_EFORCE.3D", 4105},
    {3, "MARINE_SFORCE.BMP", "MARINE_SFORCE.3D", 4107},
    {4, "MARINE_AFORCE.BMP", "MARINE_AFORCE.3D", 4108},
    {5, "MARINE_RFORCE.BMP", "MARINE_RFORCE.3D", 4109},
    {6, "MARINE_ECORPS.BMP", "MARINE_ECORPS.3D", 4110},
    {7, "MARINE_MCORPS.BMP", "MARINE_MCORPS.3D", 4111},
    {0, "MARINE_INFANTRY.BMP", "MARINE_INFANTRY.3D", 4106},
};

// The kind of the marine of slot id (infantry for an unknown type or an empty post).
constexpr const crew_marine_kind& crew_marine_kind_of_type(int type)
{
    constexpr int last = static_cast<int>(std::size(crew_marine_kinds)) - 1;
    for (int i = 0; i < last; ++i) {
        if (crew_marine_kinds[i].type == type)
            return crew_marine_kinds[i];
    }
    return crew_marine_kinds[last];
}
