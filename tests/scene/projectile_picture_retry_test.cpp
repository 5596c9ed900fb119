// A projectile type whose picture could not be read is looked at again on its next draw.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/object_types.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "objects/muzzle_flash_types.h"
#include "support/object_kit.h"

namespace {

TEST(ProjectilePictureRetry, ATypeReadBeforeItsTaggedModelWasThereFindsItsPictureLater)
{
    test_support::ObjectKit kit;
    kit.types({test_support::object_type("BOLT.3D", 1)});
    // No tagged tree for the type yet: the lookup finds an empty model and no picture.
    EXPECT_EQ(objdef_single_frame_texture(object_types[0], 0), nullptr);

    auto bolt = test_support::model_node("BOLT", {{TAG_SINGLEFRAME}});
    std::snprintf(bolt->tags->frameName, sizeof bolt->tags->frameName, "%s", "PlasmaBall");
    kit.group("BOLT.3D", 1.0f, std::move(bolt));
    const char* const picture = objdef_single_frame_texture(object_types[0], 0);
    ASSERT_NE(picture, nullptr) << "a failed read is tried again";
    EXPECT_STREQ(picture, "plasmaball.tga");
}

}  // namespace
