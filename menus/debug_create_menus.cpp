// The diagnostic menus that pick a class: an abstract class, then one of its concrete classes,
// which re-creates the player's object or target as that class or creates a new object beside the
// reference object; a new cargo pod is then filled from "Set Cargo".
#include <array>
#include <cstdint>
#include <string>

#include "ai/cargo_manifest.h"
#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "menus/diagnostic_menus.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_frames.h"
#include "objects/object_lifetime.h"
#include "world/contact_list.h"

namespace {

// These values must equal the ones the diagnostic menu stores in debug_menu_mode, because
// menu_debug_select_object switches on them.
constexpr int create_mode_self = 0;
constexpr int create_mode_target = 1;
constexpr int create_mode_new = 2;
constexpr int16_t create_cargo_pod_type = 4;
constexpr int16_t create_cargo_amount = 450;
// Radine, plutonium, iridium.
constexpr int create_cargo_items[] = {71, 67, 58};
// The aim point lies on the same line as the new object, so this distance has to exceed the two
// radii added together. With less, the new object would face back towards the reference.
constexpr double create_facing_reach = 1048576.0;

// One of the two class lists, bounded, in menu order.
struct create_class_list {
    // Menu choice n stands for entries[n - 1]. The pointers refer to rows of class_table, which
    // the list does not own.
    std::array<const class_entry*, debug_class_list_capacity> entries{};
    int count = 0;
};

// Filled when a menu is built and read again when a line is chosen, so the lists have to outlive
// the building call.
create_class_list create_abstract_classes;
create_class_list create_concrete_classes;

int32_t create_memory_class = 0;
int32_t create_memory_object = 0;
int32_t create_memory_cargo = 0;

Menu* create_build(MenuHandler handler, int32_t* memory, const std::string& text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

Menu* create_done()
{
    // Minus one makes the contact list be rebuilt, since the objects in the world may have
    // changed.
    contact_count = -1;
    menu_close_all();
    return nullptr;
}

// Fills the list with the classes that pass, "|name@" for each, up to the list's capacity.
template <typename Takes>
std::string create_fill(create_class_list& list, const char* title, Takes takes)
{
    // Starting again from zero is enough to drop the previous list: choices are checked against
    // count, so older pointers beyond it are not reached.
    list.count = 0;
    std::string text = title;
    for (int i = 0; i < class_count && list.count < debug_class_list_capacity; ++i) {
        const class_entry& entry = class_table[i];
        if (!takes(entry))
            continue;
        // The list and the text grow together. A class without a name still gets a line, otherwise
        // the later choices would point one class too far.
        list.entries[static_cast<size_t>(list.count++)] = &entry;
        text += '|';
        text += entry.name != nullptr ? entry.name : "";
        text += '@';
    }
    return text;
}

bool create_is_person(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    return type != nullptr && objdef_is_person(*type);
}

// Builds the object again as the class, keeping its place in its region's list.
void create_reinit(dynamic& object, int concrete_index)
{
    // The link is taken before init and put back at the end, so the region's list still continues
    // past this object whatever init does to the field.
    dynamic* const next = object.next;
    object.free_parts(false);
    object.init(object.region, concrete_index, object.launcher, true);
    // Only a person carries equipment; a vehicle re-created this way gets none.
    if (create_is_person(object))
        object.fp_equip();
    object.next = next;
}

// Beside the reference, along its own x axis, facing the way that axis points.
void create_place_beside(dynamic& made, const dynamic& reference)
{
    vec3d along;
    // The centres end up the sum of the radii apart: 30 and 10 give 40, so the two spheres touch
    // without overlapping.
    frame3d_rotate(along, reference.orient, vec3d{reference.radius + made.radius, 0.0, 0.0});
    made.pos = {reference.pos.x + along.x, reference.pos.y + along.y, reference.pos.z + along.z};
    vec3d ahead;
    frame3d_rotate(ahead, reference.orient, vec3d{create_facing_reach, 0.0, 0.0});
    made.face_towards(made.pos, {reference.pos.x + ahead.x, reference.pos.y + ahead.y, reference.pos.z + ahead.z});
    frame3d_orthonormalize(made.orient);
    // Either flag is enough to copy the velocity, so the new object keeps pace with its reference.
    // Otherwise it starts at rest.
    const bool moving = (reference.flags & (DYN_FLAG_LIVE | DYN_FLAG_LIGHT)) != 0;
    made.vel = moving ? reference.vel : vec3d{};
}

Menu* create_new_object(Menu* menu, int concrete_index)
{
    dynamic* const made = dynamic_allocate();
    // Stored at once because the cargo, race and caste menus that follow work on this pointer.
    debug_new_object = made;
    made->init(debug_region, concrete_index, nullptr, false);
    if (create_is_person(*made)) {
        made->fp_equip();
        made->fp_best_weapon(0);
    }
    // Without a reference the object is neither positioned nor put in the region's list, yet the
    // next menu still opens for it.
    if (debug_ref_object != nullptr) {
        create_place_beside(*made, *debug_ref_object);
        made->hold();
        if (debug_region != nullptr)
            debug_region->insert_object(made, debug_ref_object);
        if (debug_ref_object == player_craft) {
            if (craft_control* const control = craft_control_of(player_craft))
                control->target = made;
        }
    }
    // This path leaves the menus open and does not pass through create_done, so the contact list
    // is marked for rebuilding here.
    contact_count = -1;
    const ::objdef* const type = made->type_record();
    // A cargo pod goes to "Set Cargo", which then closes the menus. Other objects go through race
    // and then caste.
    if (type != nullptr && type->type == create_cargo_pod_type)
        menu_debug_set_cargo(nullptr, 0);
    else
        menu_debug_set_race(nullptr, 0);
    return menu;
}

dynamic* create_live_target()
{
    const craft_control* const control = craft_control_of(player_craft);
    dynamic* const target = control != nullptr ? control->target : nullptr;
    // Both flags are needed: with only one set, the masked value differs from the pair and the
    // target counts as none.
    const uint32_t placed_and_live = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    return target != nullptr && (target->flags & placed_and_live) == placed_and_live ? target : nullptr;
}

}  // namespace

// Called with no menu it builds the list, and with one it handles a choice. Abstract classes are
// those whose concrete_index is 0. The chosen one must be in debug_class before "Select Object"
// opens, since that list is filtered by it.
Menu* menu_debug_select_class(Menu* menu, int choice)
{
    if (menu == nullptr) {
        debug_class = nullptr;
        const std::string text = create_fill(create_abstract_classes, "Select Class|-",
            [](const class_entry& entry) { return entry.concrete_index == 0; });
        return create_build(menu_debug_select_class, &create_memory_class, text);
    }
    if (choice < 1 || choice > create_abstract_classes.count)
        return menu;
    debug_class = create_abstract_classes.entries[static_cast<size_t>(choice - 1)];
    menu_debug_select_object(nullptr, 0);
    return menu;
}

Menu* menu_debug_select_object(Menu* menu, int choice)
{
    if (menu == nullptr) {
        const std::string text =
            create_fill(create_concrete_classes, "Select Object|-", [](const class_entry& entry) {
                return entry.concrete_index != 0 && class_derives_from(&entry, debug_class);
            });
        return create_build(menu_debug_select_object, &create_memory_object, text);
    }
    if (choice < 1 || choice > create_concrete_classes.count)
        return menu;
    // Choices count from 1 and entries from 0, so choice 3 takes entries[2].
    const int concrete_index = create_concrete_classes.entries[static_cast<size_t>(choice - 1)]->concrete_index;
    switch (debug_menu_mode) {
    case create_mode_self:
        if (player_craft != nullptr)
            create_reinit(*player_craft, concrete_index);
        // The menus close even when there was no craft to build again; the target case does the
        // same when no live target is found.
        return create_done();
    case create_mode_target:
        if (dynamic* const target = create_live_target())
            create_reinit(*target, concrete_index);
        return create_done();
    case create_mode_new: return create_new_object(menu, concrete_index);
    default: return create_done();
    }
}

Menu* menu_debug_set_cargo(Menu* menu, int choice)
{
    if (menu == nullptr)
        return create_build(menu_debug_set_cargo, &create_memory_cargo, "Set Cargo|-|Radine|Plutonium|Iridium");
    // The order of create_cargo_items must follow the menu text: choice 2, Plutonium, takes item
    // 67.
    if (choice < 1 || choice > static_cast<int>(std::size(create_cargo_items)))
        return menu;
    if (debug_new_object != nullptr) {
        // The manifest is shared, so it is emptied before the pod's cargo is gathered into it. The
        // chosen item is then set to 450, not raised by 450, and the pod stores the result.
        cargo_manifest_clear();
        debug_new_object->cargo_gather();
        cargo_manifest[static_cast<size_t>(create_cargo_items[choice - 1])] = create_cargo_amount;
        debug_new_object->cargo_store();
    }
    return create_done();
}
