/*
 * Hands out label buffers, appends text to them and turns crew slot ids into names. The two object
 * functions call label_text, which takes a buffer from the ring kept here and may pass it on to
 * person_label. The text returned need not lie in that buffer. A null object or an id outside the
 * crew gives an empty string, not null.
 */
#include "objects/object_names.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/text_table.h"
#include "objects/dynamic.h"
#include "ship/crew_classes.h"
#include "ship/crew_slots.h"
#include "ship/gamer.h"

namespace {

constexpr int names_label_buffers = 4;
char names_labels[names_label_buffers][label_buffer_size];
int names_next_label = 0;

// The numbered groups of the crew and the key of each group's word.
struct names_group {
    int first;
    int last;
    const char* key;
};

constexpr names_group names_groups[] = {
    {crew_slot_system_engineers_first, crew_slot_system_engineers_last, "INFO_SE"},
    {crew_slot_flight_engineers_first, crew_slot_flight_engineers_last, "INFO_FE"},
    {crew_slot_medics_first, crew_slot_medics_last, "INFO_MEDIC"},
    {crew_slot_marines_first, crew_slot_marines_last, "INFO_MARINE"},
    {crew_slot_prisoners_first, crew_slot_prisoners_last, "INFO_PRISONER"},
    {crew_slot_intruders_first, crew_slot_intruders_last, "INFO_INTRUDER"},
};

// The cast gives null both for a null member and for one that is no officer; either way the name
// is empty.
const char* names_officer(int id)
{
    const auto* const officer = dynamic_cast<const OFFICER_CLASS*>(crew_member(id));
    return officer != nullptr ? officer->getName() : "";
}

const char* names_guest(int id)
{
    const PERSON_CLASS* const guest = crew_member(id);
    return guest != nullptr ? guest->nameBuffer() : "";
}

}  // namespace

char* label_buffer_take()
{
    char* const buffer = names_labels[names_next_label];
    // Wraps from 3 to 0, so the fifth label reuses the first one's buffer.
    names_next_label = (names_next_label + 1) % names_label_buffers;
    buffer[0] = '\0';
    return buffer;
}

void label_append(char* buffer, const char* format, ...)
{
    const size_t used = std::strlen(buffer);
    // With 79 characters in use only the terminator still fits, so nothing is added.
    if (used + 1 >= label_buffer_size)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer + used, label_buffer_size - used, format, arguments);
    va_end(arguments);
}

const char* object_display_name(const dynamic* object)
{
    return object != nullptr ? object->label_text(true) : "";
}

const char* object_short_name(const dynamic* object)
{
    return object != nullptr ? object->label_text(false) : "";
}

// The ranges are tested in order and the first match answers, so the groups are searched only for
// ids that are neither officers nor guests.
const char* person_label(char* buffer, int id)
{
    if (id == 0)
        return gamer != nullptr ? gamer->name : "";
    if (id >= 1 && id <= crew_slot_pilots_last)
        return names_officer(id);
    if (is_guest_slot(id))
        return names_guest(id);
    for (const names_group& group : names_groups) {
        if (id >= group.first && id <= group.last) {
            // Numbers count from 1 within the group: the id two above group.first gives "#3".
            std::snprintf(buffer, label_buffer_size, "%s #%d", text_lookup(group.key), id - group.first + 1);
            return buffer;
        }
    }
    return "";
}
