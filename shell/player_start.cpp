/*
 * Turns the player's record into a craft standing in a region. place_player_craft resolves an
 * object type from the asset class or self model, sets the craft up with it, inserts it and hands
 * over to place_player_at_start. The placement code in turn calls back here: class_is_named_base
 * tells it which object is the base, and pick_start_waypoint where on that base's model to start.
 * The two flags carry what the surface placement found to the later launch.
 */
#include "shell/player_start.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/dv_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/mission_file.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/model_tags.h"
#include "objects/player_craft_setup.h"
#include "ship/gamer.h"
#include "world/object_groups.h"

uint8_t start_at_sea_level = 0;
uint8_t start_on_pad = 0;

namespace {

constexpr const char* start_source = "Restart";
constexpr int start_waypoint_tag = 12;
constexpr int start_base_name_var = 24;

bool start_asset_class_given()
{
    return std::strcmp(gamer->assetClass, "NONE") != 0;
}

// The asset class's entry: its first blank read as '_'. A class the data lacks ends the game,
// naming the mission, whose objects name the player's craft.
const class_entry* start_asset_class_entry()
{
    char name[sizeof GAMER_CLASS::assetClass];
    std::snprintf(name, sizeof name, "%s", gamer->assetClass);
    if (char* const blank = std::strchr(name, ' '))
        *blank = '_';
    if (const class_entry* const entry = class_lookup_by_name(name))
        return entry;
    // Without a scenario file there is no mission to name in the message, so the second lookup's
    // result is the answer.
    if (gamer->scenarioFile[0] == '\0')
        return class_find_by_name(name);
    char mission[sizeof GAMER_CLASS::scenarioFile + 8];
    mission_file_name(mission, sizeof mission, ".MIS");
    // The fixed words take 31 characters, so the 48 spare bytes leave room for both names in full.
    char text[sizeof name + sizeof mission + 48];
    std::snprintf(text, sizeof text, "No class found for %s (mission %s)\n", name, mission);
    report_fatal_error(text);
    // Control must not come back from this call, as the function has no value to return after it.
    shutdown_and_exit(1);
}

// The first object type with the record's self model; -1 for none.
int start_self_model_type()
{
    const int type = launch_type_by_model(gamer->selfModel);
    // The lookup answers 0 for no match; -1 lets callers test for type >= 0.
    return type != 0 ? type : -1;
}

}  // namespace

int player_craft_type()
{
    if (start_asset_class_given())
        return start_asset_class_entry()->concrete_index;
    return start_self_model_type();
}

dynamic* place_player_craft(dynamic* craft, region* where)
{
    const int type = player_craft_type();
    // With no type the craft keeps its present set-up but is still inserted and placed.
    if (type >= 0) {
        // A slot keeps what its set-up of the last game made until it is set up again.
        craft->free_parts(false);
        craft->init(where, type, nullptr, true);
    }
    where->insert_object(craft, nullptr);
    // The slot number is the craft's offset in craft_slots, so a craft at craft_slots + 3 gets 3.
    // It must be set before the placement below, which chooses the start speed by slot.
    if (const craft_control* const control = craft_control_of(craft))
        craft->slot = static_cast<int16_t>(static_cast<const craft_slot*>(control) - craft_slots);
    delete[] craft->model_name;
    craft->model_name = dup_string(gamer->assetModel, start_source, __LINE__);
    prepare_player_craft(craft, where);
    place_player_at_start(craft, where);
    return craft;
}

bool class_is_named_base(const class_entry* base_class, const char* launch_base, const char* dock_location)
{
    if (base_class == nullptr)
        return false;
    const class_var* const var = class_find_var(base_class, start_base_name_var);
    // The text is read only once the variable's type says it holds text.
    if (var == nullptr || var->value.type != CLASS_VALUE_TEXT || var->value.payload.text == nullptr)
        return false;
    const char* const base_name = var->value.payload.text;
    // Either name is enough: with dock location "Alpha" and launch base "Beta", a class named
    // "beta" still matches. An empty dock location is passed over.
    if (dock_location != nullptr && dock_location[0] != '\0' && strcasecmp(dock_location, base_name) == 0)
        return true;
    return launch_base != nullptr && strcasecmp(launch_base, base_name) == 0;
}

bool pick_start_waypoint(const dvModel* model, const object_group* base_group, vec3d& start, vec3d& direction,
                         bool use_node_matrix)
{
    int count = 0;
    model_count_tags(start_waypoint_tag, count, model);
    // Returns before start and direction are written, so the caller's values stand.
    if (count == 0)
        return false;
    const std::unique_ptr<tag_vector[]> tags(new (std::nothrow) tag_vector[count]);
    if (tags == nullptr)
        alloc_failed(start_source, __LINE__);
    dvMatrix transform;
    // surface_take_pad leaves this matrix out and carries the pad's placement in its own reference
    // frame.
    if (use_node_matrix)
        model->getNodeMatrix(transform);
    tag_vector* cursor = tags.get();
    model_collect_tags(start_waypoint_tag, cursor, tags.get() + count, model, transform, nullptr);
    start = tags[0].start;
    direction = tags[0].end;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Starting at WP #%d (%f,%f,%f) near %s, ", 0, start.x, start.y, start.z,
                     base_group != nullptr && base_group->file_name != nullptr ? base_group->file_name : "");
    return true;
}
