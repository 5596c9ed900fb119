/*
 * Brings regions into play and clears them out again. region_load links a region into
 * loaded_regions, reads its scene and, when asked, makes its objects; from then on the loaded flag
 * turns a repeated call into a plain return, until free_regions resets it. Names are looked up in
 * the whole region table, loaded or not.
 */
#include "world/region_load.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/group_files.h"
#include "mission/mission_file_objects.h"
#include "world/command_state.h"

region* loaded_regions = nullptr;

namespace {

[[noreturn]] void null_region_fatal()
{
    if (debug_log != nullptr)
        std::fputs("NULL region in region_load\n", debug_log);
    report_fatal_error("NULL region in region_load");
    shutdown_and_exit(1);
}

void append_loaded(region* where)
{
    region** link = &loaded_regions;
    while (*link != nullptr)
        link = &(*link)->next;
    where->next = nullptr;
    *link = where;
}

std::string scene_file_name(const region& where)
{
    // With surface_kind 0 the name ALPHA gives ALPHA.3DC; a region with a surface or without a
    // name uses NULL.3DC.
    if (where.surface_kind != 0 || where.name == nullptr)
        return "NULL.3DC";
    return std::string(where.name) + ".3DC";
}

}  // namespace

region* region_load(region* where, bool with_objects, bool place_scripted)
{
    if (where == nullptr)
        null_region_fatal();
    // The two flags count only in the call that loads the region: a loaded one gets no objects
    // here, even with with_objects set.
    if (where->loaded != 0)
        return where;
    append_loaded(where);
    const std::string scene = scene_file_name(*where);
    where->scene = load_group_file(scene.c_str(), where);
    if (where->scene == nullptr) {
        const std::string text = "Error Loading " + scene;
        report_fatal_error(text.c_str());
        std::exit(1);
    }
    where->loaded = 1;
    if (!with_objects)
        return where;
    script_load_region_objects(where);
    if (place_scripted)
        mission_place_scripted(where);
    return where;
}

region* find_region(const char* name)
{
    for (int i = 0; name != nullptr && i < region_count; ++i) {
        if (regions[i].name != nullptr && strcasecmp(regions[i].name, name) == 0)
            return &regions[i];
    }
    const std::string text = std::string("Could not find Region ") + (name != nullptr ? name : "");
    report_fatal_error(text.c_str());
    return nullptr;
}

const char* region_name(const region* where)
{
    return regions[where->index].name;
}

void free_regions()
{
    // The whole table is walked, so regions outside loaded_regions are emptied too. Old next links
    // stay behind; append_loaded nulls a region's link when it is loaded again.
    for (int i = 0; i < region_count; ++i) {
        region& r = regions[i];
        r.free_lists();
        r.flags = 0;
        r.loaded = 0;
        r.scene = nullptr;
    }
    loaded_regions = nullptr;
    map_region = nullptr;
}
