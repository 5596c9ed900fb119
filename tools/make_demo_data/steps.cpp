/*
 * Holds the ordered table of build steps, each a label and a function that takes the source and
 * output folders and returns whether it succeeded. The table only describes the work: nothing runs
 * until a caller walks the span from demo_data_steps and calls each run. Order is part of the
 * data, because a step may read what an earlier one wrote. The region scenes show this:
 * write_scene_files loads connect.dat from the out directory and fails if it cannot, so
 * write_region_table has to stand before it.
 */
#include "tools/make_demo_data/steps.h"

#include "tools/make_demo_data/cargo_model_writer.h"
#include "tools/data_writers/lookup_textures.h"
#include "tools/make_demo_data/class_table_writer.h"
#include "tools/make_demo_data/computer_art_writer.h"
#include "tools/make_demo_data/definition_signer.h"
#include "tools/make_demo_data/demo_animation_writer.h"
#include "tools/make_demo_data/demo_model_writer.h"
#include "tools/make_demo_data/effect_texture_writer.h"
#include "tools/make_demo_data/field_site_writer.h"
#include "tools/make_demo_data/flash_art_writer.h"
#include "tools/make_demo_data/flock_model_writer.h"
#include "tools/make_demo_data/hand_weapon_model_writer.h"
#include "tools/make_demo_data/hud_art_writer.h"
#include "tools/make_demo_data/hud_map_art_writer.h"
#include "tools/make_demo_data/item_sound_writer.h"
#include "tools/make_demo_data/logo_video_writer.h"
#include "tools/make_demo_data/menu_art_writer.h"
#include "tools/make_demo_data/mission_writer.h"
#include "tools/make_demo_data/munition_model_writer.h"
#include "tools/make_demo_data/model_effects_art_writer.h"
#include "tools/make_demo_data/music_writer.h"
#include "tools/make_demo_data/object_type_writer.h"
#include "tools/make_demo_data/on_foot_sound_writer.h"
#include "tools/make_demo_data/page_art_writer.h"
#include "tools/make_demo_data/particle_art_writer.h"
#include "tools/make_demo_data/person_kit_model_writer.h"
#include "tools/make_demo_data/picture_pages_writer.h"
#include "tools/make_demo_data/planet_art_writer.h"
#include "tools/make_demo_data/planet_surface_art_writer.h"
#include "tools/make_demo_data/portrait_art_writer.h"
#include "tools/make_demo_data/probe_model_writer.h"
#include "tools/make_demo_data/profile_art_writer.h"
#include "tools/make_demo_data/region_writer.h"
#include "tools/make_demo_data/scene_writer.h"
#include "tools/make_demo_data/sky_writer.h"
#include "tools/make_demo_data/sound_effect_writer.h"
#include "tools/make_demo_data/strike_flare_writer.h"
#include "tools/make_demo_data/terrain_writer.h"
#include "tools/make_demo_data/trade_tactical_art_writer.h"
#include "tools/make_demo_data/weapon_art_writer.h"

namespace {

// Each writer added here reads its source under data/tables and writes into the out directory.
const DemoDataStep steps[] = {
    {"objclass.dat", write_class_table},
    {"objdefs.dat", write_object_types},
    {"connect.dat", write_region_table},
    {"region scene files", write_scene_files},
    {"definition files", sign_definition_files},
    {"menu pictures and cursor", write_menu_art},
    {"front-end page art", write_page_art},
    {"ship-computer page art", write_computer_art},
    {"TRADCOM and TACTICAL page art", write_trade_tactical_art},
    {"profile, scenario and roster art", write_profile_art},
    {"crew and story portraits", write_portrait_art},
    {"particle and flare textures", write_particle_art},
    {"effect textures and flip-books", write_effect_textures},
    {"muzzle flash and tractor beam pictures", write_flash_art},
    {"key card, manual, tutorial and galaxy map pictures", write_picture_pages},
    {"menu music", write_music},
    {"sound effects", write_sound_effects},
    {"on-foot sounds", write_on_foot_sounds},
    {"item sounds", write_item_sounds},
    {"logo video", write_logo_video},
    {"models", write_demo_models},
    {"cargo pod models", write_cargo_models},
    {"jump portals and supply platform of the field site", write_field_site},
    {"missile and laser bolt models", write_munition_models},
    {"probe model", write_probe_model},
    {"hand weapon, bolt and round models", write_hand_weapon_models},
    {"grenade, jetpack, pack and device models", write_person_kit_models},
    {"animated models", write_demo_animations},
    {"flock models", write_flock_models},
    {"planet terrain maps", write_terrain_data},
    {"planet textures", write_planet_art},
    {"planet surface pictures", write_planet_surface_art},
    {"HUD icon sheets and masks", write_hud_art},
    {"tactical map strike flare", write_strike_flare},
    {"weapon and equipment pictures", write_weapon_art},
    {"on-foot map face and icons", write_hud_map_art},
    {"mission files", write_missions},
    {"sky boxes", write_skies},
    {"tag pictures, video and phenomena", write_model_effects_art},
    {"shader lookup textures", [](const DemoDataDirs& d) { return write_lookup_textures(d.out / "data" / "textures"); }},
};

}  // namespace

// The view points straight at the constant table, which has static storage, so it stays valid for
// the whole run and the caller has nothing to free. Elements are const and cannot be changed
// through it. A new writer needs its header above and a row at the right place in the table, after
// any step whose output it reads.
std::span<const DemoDataStep> demo_data_steps()
{
    // The span takes its length from the array type, so there is no separate count to keep in step
    // with the rows. Each run is a plain function pointer; the lambda in the last row converts to
    // one because it captures nothing, and a capture would stop it compiling. It is there because
    // write_lookup_textures takes a folder instead of DemoDataDirs.
    return steps;
}
