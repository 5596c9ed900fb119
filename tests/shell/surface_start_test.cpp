// A start on a planet surface at the launch zone's scene: the craft is put where the zone places
// the scene, and on the pad of the launch base's instance file when the scene has one.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/class_file_writer.h"
#include "core/class_registry.h"
#include "core/file_layer.h"
#include "core/launch_bases.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "render/gfx.h"
#include "render/loader_threads.h"
#include "shell/player_start.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "support/terrain_data_builder.h"
#include "support/texture_gfx.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "tools/data_writers/model_writer.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

enum : int16_t { surface_none, surface_fighter, surface_pad, surface_hut };

// The demo terrain's zone "Shore" at block (1, 2) places "camp" 100 and 200 from its corner.
constexpr double surface_scene_u = 100.0 + 1 * 204800.0;
constexpr double surface_scene_v = 200.0 + 2 * 204800.0;

// A box model with one start tag from (1, 2, 0) to (6, 2, 0) in the object's frame.
std::string surface_tagged_model(const std::string& mesh)
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh(mesh, {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, ModelMaterialSource{});
    file.root.tags.push_back({"/WP", 0, {{1000, 2000, 0}, {6000, 2000, 0}}});
    const std::vector<uint8_t> image = model_file_image(file);
    return std::string(image.begin(), image.end());
}

class SurfaceStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClassFileWriter w(4);
        const int16_t object[] = {1};
        w.begin_class("OBJECT", 0, 0, {});
        w.end_class();
        w.begin_class("FIGHTER", 1, surface_fighter, object);
        w.end_class();
        w.begin_class("PAD", 2, surface_pad, object);
        w.variable(24);
        w.text_value("Shore Base");
        w.end_class();
        w.begin_class("HUT", 3, surface_hut, object);
        w.end_class();
        ClassLoadFailure failure{};
        ASSERT_TRUE(class_load_image(w.bytes(), "test.dat", failure)) << failure.message;
        using test_support::object_type;
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES),
                    object_type("PAD.3D", 26), object_type("HUT.3D", 26)});
        kit_.regions({"Terra"});
        terra_ = kit_.region_named("Terra");
        terra_->surface_kind = 7;
        kit_.craft_slots();
        region_load(terra_, false, false);
        gamer = &record_;
        std::snprintf(record_.assetClass, sizeof record_.assetClass, "FIGHTER");
        std::snprintf(record_.launchBase, sizeof record_.launchBase, "Shore Base");
        launch_base_defs = {{"Shore Base", "", "MIXED", "", "Shore", "camp", "PADS"}, {}};
    }

    void TearDown() override
    {
        for (dvModel* model : model_registry)
            delete model;
        model_registry.clear();
        pte_shutdown();
        free_regions();
        craft_slots[1].free_parts(false);
        while (flush_groups()) {
        }
        launch_bases_free();
        gamer = nullptr;
        player_craft = nullptr;
        renderer = nullptr;
        fsmgr_shutdown();
        class_free_all();
    }

    // The terrain over the data set with the scene's objects, and the craft placed at its start.
    const dynamic& start_on(const std::string& scene_objects)
    {
        test_support::TerrainDataBuilder data;
        data.objects("[object]\nname HUT\nsize 20\n[endobject]\n[object]\nname PADS\nsize 20\n[endobject]\n")
            .scenes("[scene]\nname camp\n" + scene_objects + "[endscene]\n")
            .file("PADS.3dg", "2\n{ HUT.3D 0 0 0 0 0 0 }\n{ PAD.3D 0 0 0 10 0 20 }\n")
            .file("PAD.3D", surface_tagged_model("pad"))
            .file("HUT.3D", surface_tagged_model("hut"));
        data.write(dir_.path());
        EXPECT_TRUE(fsmgr_init());
        renderer = &gfx_;
        // The trees the game's preload would have read, which the instance files clone.
        for (const char* model : {"PAD.3D", "HUT.3D"})
            model_registry.push_back(new dvModel(model, nullptr, true));
        pte_init();
        player_craft = place_player_craft(&craft_slots[1], terra_);
        return *player_craft;
    }

    // Where the scene's placement is in the region, at the height of the ground there.
    static vec3d scene_point()
    {
        const double half = pte_planet->map_blocks * 800.0 * 256.0 * 0.5;
        return {-(surface_scene_v - half), surface_scene_u - half, 0.0};
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    test_support::ObjectKit kit_;
    test_support::TextureGfx gfx_;
    GAMER_CLASS record_;
    region* terra_ = nullptr;
};

TEST_F(SurfaceStartTest, WithoutAPadTheCraftStartsWhereTheZonePlacesTheLaunchScene)
{
    const dynamic& craft = start_on("object HUT 0 0 0 0 0 0\n");
    EXPECT_STREQ(record_.launchZone, "Shore");
    EXPECT_STREQ(record_.launchScene, "camp");
    EXPECT_DOUBLE_EQ(craft.pos.x, scene_point().x);
    EXPECT_DOUBLE_EQ(craft.pos.y, scene_point().y);
    EXPECT_GE(craft.pos.z, 0.0);
}

TEST_F(SurfaceStartTest, TheLaunchBasesPadOfTheSceneGivesTheStartTag)
{
    const dynamic& craft = start_on("object HUT 0 0 0 0 0 0\nobject PADS 0 0 0 0 0 0\n");
    // The pad instance stands at model (10, 0, 20), the object frame's (20, -10, 0); its tag
    // starts (1, 2, 0) from it.
    EXPECT_NEAR(craft.pos.x, scene_point().x + 21.0, 1e-3);
    EXPECT_NEAR(craft.pos.y, scene_point().y - 8.0, 1e-3);
    EXPECT_FLOAT_EQ(craft.speed, 0.0f) << "a craft starts standing on its pad";
}

}  // namespace
