// The TACTICAL crew page's rules: the crew categories, the assignments a person may be given and
// the menu that lists them.
#pragma once

#include <string>
#include <vector>

// Categories 1 officers .. 8 prisoners by their first crew slot id; 0 outside 0..196.
int crew_category_of(int slot);
int crew_index_in_category(int slot);
int crew_category_first_slot(int category);

// The post of officer slot 1..8 as the craft-crew page and the medical bay name him ("CHIEF
// ENGINEER" for slot 1); "" for any other slot.
const char* officer_title(int slot);

// The next assignment code the person may take after `code`, stepping by +1 or -1 through 743..899
// and off duty; a person in a seat he cannot leave keeps his code. In an evacuation every step
// marks the person as temporarily assigned.
int next_assignment(int slot, int code, int step);

struct AssignmentEntry {
    int code;
    std::string text;
};
// The assignments of the menu, sorted by code. Each is given to the person as it is listed (its
// status text reads the person); the caller gives the chosen or the present one afterwards.
std::vector<AssignmentEntry> assignment_menu_entries(int slot);
// "OFF DUTY" for a person off duty in a room, else the record's status text of the person.
std::string assignment_text(int slot);
