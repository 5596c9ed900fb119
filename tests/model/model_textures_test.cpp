// A tree's material textures after a device reset: restoring the tree makes them present again
// and keeps them from being evicted while idle.
#include <gtest/gtest.h>

#include <vector>

#include "core/file_layer.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "render/texture_entry.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "support/object_kit.h"

namespace {

class ModelTexturesTest : public test_support::GlRendererTest {};

TEST_F(ModelTexturesTest, RestoringATreeReloadsItsTexturesAndPinsThem)
{
    data.write("textures/hull.png", test_support::png_file(4, 4, std::vector<uint32_t>(16, 0xFF336699)));
    // The file layer is restarted after the picture is written, so that the lookup can find it.
    fsmgr_shutdown();
    ASSERT_TRUE(fsmgr_init());
    const int texture = gfx->loadTexture("hull.png", 0, 0, 0, 0);
    ASSERT_GE(texture, 0);
    auto root = test_support::model_node("hull");
    dvModel* const part = test_support::add_child(*root, test_support::model_node("fin"));
    MeshMaterial material{};
    // -1 marks a slot as unused; the zeros from the initialisation would name texture 0.
    for (int32_t& slot : material.texture)
        slot = -1;
    material.texture[SLOT_ILLUMINATION] = texture;
    // The material sits on the child, so the restore called on the root must walk down the tree to
    // reach it.
    part->mesh->materials.push_back(material);

    TextureEntry* const entry = gfx->textureEntry(texture);
    ASSERT_NE(entry, nullptr);
    const uint32_t frame_time = gfx_frame_time;
    // Moves the clock far enough past the last use for the texture to count as idle.
    gfx_frame_time = entry->lastUse + 3600000;
    gfx->evictIdleTextures();
    ASSERT_EQ(entry->object, nullptr) << "an idle texture is evicted";

    root->restoreTextures();
    EXPECT_NE(entry->object, nullptr);
    EXPECT_TRUE(entry->pinned);
    // The same step as before, which evicted the texture while it was not pinned.
    gfx_frame_time += 3600000;
    gfx->evictIdleTextures();
    EXPECT_NE(entry->object, nullptr) << "a model's texture stays";
    // The clock is global, so later tests must get the old value back.
    gfx_frame_time = frame_time;
}

}  // namespace
