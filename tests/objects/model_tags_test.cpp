#include "objects/model_tags.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/object_types.h"
#include "model/dv_model.h"
#include "support/object_kit.h"

namespace {

using test_support::add_child;
using test_support::model_node;

// root (tags 6, 8, 3) -> child turned and moved (tags 6, 6) -> grandchild (tag 6)
std::unique_ptr<dvModel> tree()
{
    auto root = model_node("root", {{TAG_TURRET, dvVector(1, 2, 3), dvVector(1, 2, 13)},
                                    {TAG_GUN, dvVector(0, 0, 0), dvVector(0, 1, 0)},
                                    {TAG_MISSILE, dvVector(4, 5, 6), dvVector(4, 5, 7)}});
    dvModel* const child = add_child(*root, model_node("child", {{TAG_TURRET, dvVector(0, 0, 0), dvVector(0, 0, 1)},
                                                               {TAG_TURRET, dvVector(1, 0, 0), dvVector(1, 0, 1)}}));
    child->localMatrix.rotateY(90.0f);
    child->localMatrix.setTranslation(dvVector(0, 10, 0));
    dvModel* const grandchild = add_child(*child, model_node("grandchild", {{TAG_TURRET, dvVector(0, 0, 0), dvVector(0, 0, 1)}}));
    grandchild->localMatrix.setTranslation(dvVector(0, 0, 5));
    return root;
}

TEST(ModelTagsTest, CountsEveryNodeOfTheTree)
{
    const auto root = tree();
    struct Case {
        int kind;
        int count;
    };
    const Case cases[] = {{TAG_TURRET, 4}, {TAG_GUN, 1}, {TAG_MISSILE, 1}, {TAG_SHIP, 0}};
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
    model_collect_tags(TAG_TURRET, cursor, table + 4, root.get(), root->localMatrix, nullptr);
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
    model_collect_tags(TAG_TURRET, cursor, one + 1, root.get(), root->localMatrix, nullptr);
    EXPECT_EQ(cursor, one + 1);
}

TEST(ModelTagsTest, ZeroLengthGunTagIsReported)
{
    test_support::CapturedDebugLog log(0);
    const auto root = model_node("root", {{TAG_GUN, dvVector(1, 1, 1), dvVector(1, 1, 1)}});
    tag_vector table[1];
    tag_vector* cursor = table;
    model_collect_tags(TAG_GUN, cursor, table + 1, root.get(), root->localMatrix, nullptr);
    EXPECT_EQ(log.text(), "Zero Length Tag Vector in <unkown object>\n");
    EXPECT_EQ(table[0].start.x, 1.0);
}

TEST(ModelTagsTest, FindTagReadsOnlyTheNodesOwnList)
{
    const auto root = tree();
    dvMatrix moved;
    moved.setTranslation(dvVector(0, 0, 1));
    vec3d start;
    vec3d end;
    // The first turret tag of the child, through the matrix: model (0, 0, 1) -> object (1, 0, 0).
    ASSERT_TRUE(model_find_tag(root->getChild(0), start, end, TAG_TURRET, moved));
    EXPECT_EQ(start.x, 1.0);
    EXPECT_EQ(end.x, 2.0);
    // The child has no gun tag of its own; the root's is not looked at from below, nor the
    // grandchild's from above.
    EXPECT_FALSE(model_find_tag(root->getChild(0), start, end, TAG_GUN, moved));
    EXPECT_FALSE(model_find_tag(root.get(), start, end, TAG_SHIP, moved));
    EXPECT_FALSE(model_find_tag(nullptr, start, end, TAG_TURRET, moved));
}

TEST(ModelTagsTest, WeaponNodesAreKnownByNameAndTag)
{
    const dvVector a(0, 0, 0);
    const dvVector b(0, 0, 1);
    struct Case {
        const char* name;
        int tag_kind;
        int asked_kind;
        bool nested;  // the weapon node hangs two levels below the node asked
        bool weapon;
    };
    const Case cases[] = {
        {"gun_left", TAG_GUN, TAG_GUN, false, true},
        {"big_gun", TAG_TURRET, TAG_TURRET, false, true},
        {"gun", TAG_TURRET, TAG_GUN, false, false},      // wrong kind
        {"cannon", TAG_GUN, TAG_GUN, false, false},      // wrong name
        {"missile_rack", TAG_MISSILE, TAG_MISSILE, false, true},
        {"gun", TAG_MISSILE, TAG_MISSILE, false, false},       // tubes want "missile"
        {"missile", TAG_GUN, TAG_GUN, false, false},
        {"gun", TAG_SHIP, TAG_SHIP, false, false},         // no weapon node for bays
        {"gun_deep", TAG_GUN, TAG_GUN, true, true},
    };
    for (const Case& c : cases) {
        auto node = model_node(c.name, {{c.tag_kind, a, b}});
        if (c.nested) {
            auto holder = model_node("holder");
            add_child(*add_child(*holder, model_node("mid")), std::move(node));
            node = std::move(holder);
        }
        EXPECT_EQ(model_node_has_weapon_tag(node.get(), c.asked_kind), c.weapon) << c.name << " " << c.asked_kind;
    }
    EXPECT_FALSE(model_node_has_weapon_tag(nullptr, TAG_GUN));
}

}  // namespace
