/*
 * Checks how rearm_missiles fills an object's missile load from the missile list of its class.
 * Each test builds a small type and class table, hangs a one-entry load on an object of class
 * SHIP, and rearms it.
 */
#include <gtest/gtest.h>

#include "core/class_registry.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"

namespace {

TEST(RearmTest, ALongerMissileListGetsALoadArrayOfItsLength)
{
    test_support::ObjectKit kit;
    // The order matters: MISSILE.3D is entry 1 of this table, which is the type expected in the
    // load below.
    kit.types({test_support::object_type("NONE.3D", 0), test_support::object_type("MISSILE.3D", 0),
               test_support::object_type("SHIP.3D", 23)});
    test_support::class_source ship = test_support::class_of("SHIP", 2, {"OBJECT"});
    ship.missiles = std::vector<test_support::class_pair_source>{{4, "MISSILE"}, {2, "MISSILE"}, {6, "MISSILE"}};
    kit.classes({test_support::class_of("OBJECT", 0, {}), test_support::class_of("MISSILE", 1, {"OBJECT"}), ship});
    dynamic object;
    object.class_ref = class_find_by_name("SHIP");
    // One entry is too short for the three of the class, so rearming has to replace the array and
    // not just write into it.
    object.missile_load = new missile_entry[1]{{1, 1}};
    object.n_missile_kinds = 1;
    object.rearm_missiles();
    // Stops the test here on a wrong count, since the lines below read entry 2.
    ASSERT_EQ(object.n_missile_kinds, 3);
    EXPECT_EQ(object.missile_load[0].count, 4);
    EXPECT_EQ(object.missile_load[2].count, 6) << "written into an array that holds it";
    EXPECT_EQ(object.missile_load[2].type, 1);
    // The test frees whichever array the object holds at the end.
    delete[] object.missile_load;
}

TEST(RearmTest, WithoutAMissileListTheLoadStaysAsItWas)
{
    test_support::ObjectKit kit;
    kit.types({test_support::object_type("NONE.3D", 0), test_support::object_type("SHIP.3D", 23)});
    // SHIP gets no missile list here, so the count of 3 must survive.
    kit.classes({test_support::class_of("OBJECT", 0, {}), test_support::class_of("SHIP", 1, {"OBJECT"})});
    dynamic object;
    object.class_ref = class_find_by_name("SHIP");
    object.missile_load = new missile_entry[1]{{3, 1}};
    object.n_missile_kinds = 1;
    object.rearm_missiles();
    EXPECT_EQ(object.n_missile_kinds, 1);
    EXPECT_EQ(object.missile_load[0].count, 3);
    delete[] object.missile_load;
}

}  // namespace
