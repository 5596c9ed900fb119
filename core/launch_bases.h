// The launch bases of lbases.ini: where a new career can start, with the planet zone, scene and
// pad instance file used to place the player on the surface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LaunchBaseDef {
    std::string name;           // matched against the record's launch base and dock location
    std::string label;          // second name of the base
    std::string career;         // "MIXED" admits any career
    std::string affiliation;
    std::string zone;           // terrain zone of the planet
    std::string scene;          // scene placement of that zone
    std::string instance_file;  // pad instance file without extension
};

// The bases in file order, closed by one entry whose texts are all empty: walkers stop at the
// first entry without a name. Empty (no closing entry either) before the first load.
// The markets save and restore their records under the base name of the same index, so the
// file lists the bases in the order of the chart's base lines.
extern std::vector<LaunchBaseDef> launch_base_defs;

// Reads lbases.ini into a new table. 1 when the file is missing or refused, or when a
// continuation line comes before any base (the old table then stays).
int load_lbases_ini();

// Empties the table.
void launch_bases_free();

// Index of the base with that name (letters compared without regard to case) among the first
// nav_base_count entries; -1 when absent.
int launch_base_index(std::string_view name);
