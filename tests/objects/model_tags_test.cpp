#include "objects/model_tags.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/object_types.h"
#include "model/dv_model.h"
#include "support/object_kit.h"

namespace {

using test_support::model_node;

// root (tags 6, 8, 3) -> child turned and moved (tags 6, 6) -> grandchild (tag 6)
std::unique_ptr<dvModel> tree()
{
    auto root = model_node("root", {{TAG_TURRET, dvVector(1, 2, 3), dvVector(1, 2, 13)},
                                    {TAG_GUN, dvVector(0, 0, 0), dvVector(0, 1, 0)},
                                    {TAG_TUBE, dvVector(4, 5, 6), dvVector(4, 5, 7)}});
    dvModel* const child = root->addChild(model_node("child", {{TAG_TURRET, dvVector(0, 0, 0), dvVector(0, 0, 1)},
                                                               {TAG_TURRET, dvVector(1, 0, 0), dvVector(1, 0, 1)}}));
    child->localMatrix().rotateY(90.0f);
    child->localMatrix().setTranslation(dvVector(0, 10, 0));
    dvModel* const grandchild = child->addChild(model_node("grandchild", {{TAG_TURRET, dvVector(0, 0, 0), dvVector(0, 0, 1)}}));
    grandchild->localMatrix().setTranslation(dvVector(0, 0, 5));
    return root;
}

TEST(ModelTagsTest, CountsEveryNodeOfTheTree)
{
    const auto root = tree();
    struct Case {
        int kind;
        int count;
    };
    const Case cases[] = {{TAG_TURRET, 4}, {TAG_GUN, 1}, {TAG_TUBE, 1}, {TAG_BAY, 0}};
    for (const Case& c : cases) {
        int counter = 0;
        model_count_tags(c.kind, counter, root.get());
        EXPECT_EQ(counter, c.count) << c.kind;
    }
    int counter = 3;
    model_count_tags(TAG_TURRET, counter, nullptr);
    EXPECT_EQ(counter, 3);
}

TEST(ModelTagsTest, CollectsInTheObjectFrameThroughEachNodesMatrix)
{
    const auto root = tree();
    tag_vector table[4];
    tag_vector* cursor = table;
    model_collect_tags(TAG_TURRET, cursor, table + 4, root.get(), root->localMatrix(), nullptr);
    ASSERT_EQ(cursor, table + 4);

    // Root tag (1, 2, 3) -> (3, -1, 2), started 0.002 along its direction (+x in the object frame).
    EXPECT_NEAR(table[0].start.x, 3.002, 1e-9);
    EXPECT_EQ(table[0].start.y, -1.0);
    EXPECT_EQ(table[0].start.z, 2.0);
    EXPECT_EQ(table[0].end.x, 13.0);

    // The child's origin is (0, 10, 0) in the model: (0, 0, 10) in the object frame.
    EXPECT_NEAR(table[1].start.z, 10.0, 1e-5);
    // Its second tag at child x = 1, turned 90 degrees about y, lies along the model's -z or +z.
    EXPECT_NEAR(std::fabs(table[2].start.x), 1.0, 1e-5);
    EXPECT_NEAR(table[2].start.z, 10.0, 1e-5);
    // The grandchild's offset is turned by the child's matrix too (and started 0.002 along y).
    EXPECT_NEAR(std::fabs(table[3].start.y), 5.002, 1e-5);
    EXPECT_NEAR(table[3].start.z, 10.0, 1e-4);

    // The end bound is never passed.
    tag_vector one[1];
    cursor = one;
    model_collect_tags(TAG_TURRET, cursor, one + 1, root.get(), root->localMatrix(), nullptr);
    EXPECT_EQ(cursor, one + 1);
}

TEST(ModelTagsTest, ZeroLengthGunTagIsReported)
{
    test_support::CapturedDebugLog log(0);
    const auto root = model_node("root", {{TAG_GUN, dvVector(1, 1, 1), dvVector(1, 1, 1)}});
    tag_vector table[1];
    tag_vector* cursor = table;
    model_collect_tags(TAG_GUN, cursor, table + 1, root.get(), root->localMatrix(), nullptr);
    EXPECT_EQ(log.text(), "Zero Length Tag Vector in <unkown object>\n");
    EXPECT_EQ(table[0].start.x, 1.0);
}

}  // namespace
