// The fixed files and ids that go with the crew's groups: officers, pilots, marine kinds, the
// other crew groups and the extra speakers of missions. The demo data draws a portrait for each.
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

// The ship's computer (slot 0) and the groups that share one portrait.
inline constexpr const char* crew_computer_portrait = "MOTHER.BMP";
inline constexpr const char* crew_system_engineer_portrait = "SENGINEER.BMP";
inline constexpr const char* crew_flight_engineer_portrait = "FENGINEER.BMP";
inline constexpr const char* crew_medic_portrait = "MEDIC.BMP";
// Guests, prisoners and intruders: they are not marines, so no marine kind applies.
inline constexpr const char* crew_visitor_portrait = "OFFICER_GUEST.BMP";

struct crew_extra_speaker {
    const char* portrait;
    const char* name;
};

// Extra speaker -n at index n - 1: the story's characters, then the generic voices of the crew.
inline constexpr crew_extra_speaker crew_extra_speakers[] = {
    {"STORY_HALVERSEN.BMP", "Admiral Halversen"},
    {"STORY_OKONKWO.BMP", "Director Okonkwo"},
    {"STORY_VASQUEZ.BMP", "Captain Vasquez"},
    {"STORY_RENNICK.BMP", "Commodore Rennick"},
    {"STORY_TALLIS.BMP", "Envoy Tallis"},
    {"STORY_MORROW.BMP", "Dr. Morrow"},
    {"STORY_KESSLER.BMP", "Governor Kessler"},
    {"STORY_ASHBY.BMP", "Agent Ashby"},
    {"STORY_IRIDANE.BMP", "Iridane"},
    {"STORY_VOSS.BMP", "Marshal Voss"},
    {"STORY_QUILLAN.BMP", "Trader Quillan"},
    {"STORY_SOREN.BMP", "Soren Delacroix"},
    {"STORY_MAKARA.BMP", "Makara"},
    {"STORY_BRANDT.BMP", "Colonel Brandt"},
    {"STORY_NYSTROM.BMP", "Professor Nystrom"},
    {"STORY_CALLOWAY.BMP", "Calloway"},
    {"STORY_TEREK.BMP", "Warlord Terek"},
    {"STORY_LINDQVIST.BMP", "Pilot Lindqvist"},
    {"STORY_ORIEL.BMP", "Oriel"},
    {"PILOT.BMP", "Pilot"},
    {"MARINE_INFANTRY.BMP", "MI Marine"},
    {"MARINE_EFORCE.BMP", "EF Marine"},
    {"MARINE_SFORCE.BMP", "SF Marine"},
    {"MARINE_AFORCE.BMP", "AF Marine"},
    {"MARINE_RFORCE.BMP", "RF Marine"},
    {"MARINE_ECORPS.BMP", "EC Marine"},
    {"MARINE_MCORPS.BMP", "MC Marine"},
    {"FENGINEER.BMP", "Flight Engineer"},
    {"SENGINEER.BMP", "Sys Engineer"},
    {"MEDIC.BMP", "Medic"},
    {"OFFICER_GUEST.BMP", "Guest"},
    {"OFFICER_M.BMP", "Male Cmdr"},
    {"OFFICER_F.BMP", "Female Cmdr"},
};
