/*
 * Builds the text that names a world object. dynamic::label_text tries its sources in a fixed
 * order and stops at the first that answers: the player's own craft, light objects, the rules for
 * live objects, the region item, a probe of craft slot 0, and last the plain type name. Some
 * answers are written into a rotating label buffer and others point to text kept elsewhere, so
 * callers must use the returned pointer. Numbered craft have a static table of their own that
 * fills as labels are asked for.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/race_names.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "objects/object_names.h"
#include "ship/gamer.h"
#include "world/probe_slot.h"
#include "world/probes.h"

namespace {

// Craft slots of the three kinds of numbered craft, each numbered from 1.
struct labels_craft_group {
    int first_slot;
    const char* prefix;
};
// Each group covers 15 slots: 1-15, 17-31 and 33-47. Slots 16 and 32 lie between the groups and
// get no label.
constexpr labels_craft_group labels_craft_groups[] = {{1, "FC"}, {17, "SC"}, {33, "OC"}};
constexpr int labels_craft_per_group = 15;
// Room for the longest text, such as "FC-15", and its terminator.
constexpr int labels_craft_label_size = 8;
// Made once, on the first request, so that no label allocates.
char labels_craft_texts[std::size(labels_craft_groups)][labels_craft_per_group][labels_craft_label_size];

// The class name's character that tells jump points apart ("DJP1" .. "DJP9").
constexpr size_t labels_djp_letter = 3;

// A missing table, an index outside it or a type without a name gives "", so callers can print the
// result directly.
const char* labels_type_name(const dynamic& object)
{
    if (object_type_files == nullptr || object.objdef_index < 0 || object.objdef_index >= object_type_count)
        return "";
    const char* const name = object_type_files[object.objdef_index].display_name;
    return name != nullptr ? name : "";
}

// Slot 18 gives 18 in the first group, which is over 15, then 18 - 17 + 1 = 2 in the second:
// "SC-2". Slot -1 fits no group and gives null.
const char* labels_numbered_craft(int slot)
{
    for (size_t group = 0; group < std::size(labels_craft_groups); ++group) {
        const int number = slot - labels_craft_groups[group].first_slot + 1;
        if (number < 1 || number > labels_craft_per_group)
            continue;
        char* const text = labels_craft_texts[group][number - 1];
        // The static table starts zeroed, so an empty first character means this text has not been
        // written yet.
        if (text[0] == '\0')
            std::snprintf(text, labels_craft_label_size, "%s-%d", labels_craft_groups[group].prefix, number);
        return text;
    }
    return nullptr;
}

// The item's own words: a gate names where it leads, phenomena their kind.
const char* labels_region_item(const ::region_item& item)
{
    switch (item.type) {
    case REGION_ITEM_JUMPGATE:
    case REGION_ITEM_WORMHOLE:
        return item.name2 != nullptr ? item.name2 : "";
    case REGION_ITEM_DEBRIS:
        return text_lookup("INFO_DEBRIS_FIELD");
    case REGION_ITEM_GAS:
        return "GASEOUS ANOMALY";
    default:
        return item.name != nullptr ? item.name : "";
    }
}

// The command craft's probe launcher (0-9) whose probe the object is; -1 for none.
int labels_probe_launcher(const dynamic& object)
{
    for (int k = 0; k < probe_slot_count; ++k) {
        if (craft_slots[0].probe_slots[k].object == &object)
            return k;
    }
    return -1;
}

const char* labels_probe_range(int32_t item)
{
    switch (item) {
    case PROBE_LONG_RANGE:
        return "LR ";
    case PROBE_MEDIUM_RANGE:
        return "MR ";
    case PROBE_SHORT_RANGE:
        return "SR ";
    default:
        return "";
    }
}

// The rules of a live object; null when none gave the label and the general ones follow.
const char* labels_live(const dynamic& object, char* buffer, bool with_prefix)
{
    // Without a debug log, an object that is not fully identified shows just a percentage, with no
    // prefix or name.
    if (debug_log == nullptr && object.ident != ident_complete) {
        // Widened to 64 bits because ident * 100 would overflow an int from 21474837 upward. A
        // zero or negative ident shows 0%.
        const int64_t percent = object.ident > 0 ? int64_t{object.ident} * 100 / ident_identified : 0;
        label_append(buffer, "%d%%", static_cast<int>(percent));
        return buffer;
    }
    // When no rule below answers, this prefix stays in the buffer and the last append in
    // label_text puts the type name after it.
    if (with_prefix)
        label_append(buffer, "%s/%s ", race_abbrev(object.race), caste_abbrev(object.side));
    if (object.is_djp()) {
        label_append(buffer, "%s", labels_type_name(object));
        // A class name too short to hold the letter adds nothing.
        const char* const class_name = object.class_ref != nullptr ? object.class_ref->name : nullptr;
        if (class_name != nullptr && std::strlen(class_name) > labels_djp_letter)
            label_append(buffer, " %c", class_name[labels_djp_letter]);
        return buffer;
    }
    if (object.label_name != nullptr) {
        label_append(buffer, "%s", object.label_name);
        return buffer;
    }
    // An empty name becomes null, which sends label_text on to its later rules.
    const char* const person = person_label(buffer, object.crew_index);
    return person[0] != '\0' ? person : nullptr;
}

}  // namespace

const char* dynamic::craft_label() const
{
    if (slot == 0) {
        if (gamer != nullptr && gamer->assetName[0] != '\0')
            return gamer->assetName;
        return text_lookup("RESTART_SHIPNAME");
    }
    return labels_numbered_craft(slot);
}

const char* dynamic::label_text(bool with_prefix) const
{
    // Taken on each call, even when the answer is a fixed text, so each label uses up one of the
    // rotating buffers.
    char* const buffer = label_buffer_take();
    const bool live = (flags & DYN_FLAG_LIVE) != 0;
    // A null craft label, as for a slot between the groups, falls through to the rules below.
    if (live && in_player_fleet()) {
        if (const char* const craft = craft_label())
            return craft;
    }
    if ((flags & DYN_FLAG_LIGHT) != 0)
        return text_lookup("INFO_LASER");
    if (live) {
        if (const char* const label = labels_live(*this, buffer, with_prefix))
            return label;
    }
    if (const ::region_item* const item = region_item())
        return labels_region_item(*item);
    // Launchers are stored from 0 and shown from 1: a long-range probe in launcher 2 reads "LR ",
    // its type name, then 3.
    if (const int launcher = labels_probe_launcher(*this); launcher >= 0) {
        const int32_t item = craft_slots[0].probe_slots[launcher].item;
        std::snprintf(buffer, label_buffer_size, "%s%s %d", labels_probe_range(item), labels_type_name(*this),
                      launcher + 1);
        return buffer;
    }
    label_append(buffer, "%s", labels_type_name(*this));
    return buffer;
}
