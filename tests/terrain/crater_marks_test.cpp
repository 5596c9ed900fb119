// Craters the game makes in a planet are kept by the planet's region, so a planet loaded afresh
// shows them again.
#include <gtest/gtest.h>

#include "core/region_table.h"
#include "terrain/planet_damage.h"
#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain_fixture.h"

namespace {

using terrain_test::TerrainTest;
using test_support::TerrainDataBuilder;

// 4 * 256 * 800 gives 819200 units across, and half of that is 409600. Adding it turns a place
// measured from the planet's centre into one counted from the map's corner.
constexpr double crater_half_map = 409600.0;  // Terra: 4 blocks of 256 cells of 800

class CraterMarksTest : public TerrainTest {
protected:
    CraterMarksTest()
    {
        frame3d_identity(viewer_);
        item_.day_length = 1440;
        terra_.name = "Terra";
        terra_.entry_item = &item_;
    }
    void SetUp() override { start(TerrainDataBuilder()); }
    // The marks hang on the region and outlive pte_shutdown, so they need their own release here.
    void TearDown() override
    {
        region_free_crater_marks(terra_);
        pte_shutdown();
        TerrainTest::TearDown();
    }

    int show(region& where) { return pte_update_camera(&where, viewer_, 0, nullptr); }

    static int crater_count_of(const pte_planet_record& planet)
    {
        int count = 0;
        for (const crater_item* c = planet.craters; c != nullptr; c = c->next)
            ++count;
        return count;
    }

    frame3d viewer_{};
    region_item item_;
    region terra_;
};

TEST_F(CraterMarksTest, ACraterComesBackWhenThePlanetIsLoadedAfresh)
{
    ASSERT_EQ(show(terra_), 1);
    // The second coordinate, 2400, becomes the crater's u, and the first, -1600, becomes v with
    // its sign turned. The radius goes from units to cells: 4000 / 800 = 5.
    pte_add_crater(&terra_, -1600.0, 2400.0, 0.0, 4000.0f);
    ASSERT_NE(terra_.crater_marks, nullptr);

    pte_shutdown();  // the planet records go with the engine
    ASSERT_EQ(show(terra_), 1);
    ASSERT_EQ(crater_count_of(*pte_planet), 1);
    const crater_item& crater = *pte_planet->craters;
    EXPECT_DOUBLE_EQ(crater.u, crater_half_map + 2400.0);
    EXPECT_DOUBLE_EQ(crater.v, crater_half_map + 1600.0);
    EXPECT_EQ(crater.radius, 5);

    // The planet is still loaded here, so this update must not replay the region's marks onto the
    // list.
    show(terra_);
    EXPECT_EQ(crater_count_of(*pte_planet), 1) << "a planet that has its craters gets none twice";
}

}  // namespace
