/*
 * Holds the state the profile screens share and works out what their rows and slots offer.
 * profile_slot_states reads a label for each slot of a profile through profile_slot_label and
 * writes the results into profile_screen, from which the drawing code takes them.
 * profile_row_state judges a single profile row and touches no shared state.
 */
#include "frontend/profile_slot_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/text_table.h"

ProfileScreenState profile_screen;

bool profile_slot_label(int profile, int slot, char (&label)[profile_name_field_size + 1])
{
    std::string name;
    if (!profile_read_name(profile_slot_path(profile, slot), name))
        return false;
    std::snprintf(label, sizeof label, "%s", name.c_str());
    return true;
}

void profile_slot_states(bool offer_all, int profile)
{
    const char* const blank = text_lookup("ROSTER_NEWPROFILE");
    for (int i = 0; i < profile_slot_count; ++i) {
        ProfileSlot& slot = profile_screen.slots[i];
        // Defaults come first, so a slot whose label cannot be read keeps the new-profile text
        // and, without offer_all, state 0.
        std::snprintf(slot.label, sizeof slot.label, "%s", blank);
        slot.state = offer_all ? 1 : 0;
        char label[profile_name_field_size + 1] = {};
        if (!profile_slot_label(profile, i, label))
            continue;
        std::memcpy(slot.label, label, sizeof label);
        // A slot that reads well is still not offered if its label is "<BLANK>" or the new-profile
        // text.
        if (!offer_all && std::strcmp(label, "<BLANK>") != 0)
            slot.state = std::strcmp(label, blank) != 0 ? 1 : 0;
    }
}

int profile_row_state(int mode, bool file_exists, bool loaded, bool blank_name)
{
    // Tested first, so an existing file that fails to load counts as damaged in every mode and is
    // not taken for an empty place.
    if (file_exists && !loaded)
        return row_damaged;
    if (!loaded || blank_name)
        return mode == profile_mode_new ? row_new_place : row_empty;
    return row_profile;
}
