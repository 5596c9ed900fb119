/*
 * Exercises the life of a ship system: damage lowers health and marks components, health sets
 * status, output and colour, and a repair raises health tick by tick towards a target. The first
 * group of tests works on one system with a recipe written straight into memory, while the second
 * loads recipes from a systems.ini. Both go through the global system_defs table, so each fixture
 * frees it when a test ends. Damage and repair read that table, so it has to be filled before
 * either is called.
 */
#include "ship/ship_systems.h"

#include <string>

#include <gtest/gtest.h>

#include "core/random.h"
#include "support/definition_files.h"

namespace {

// Definitions set up in memory: kind 0 repairs with factor 10 from a recipe of the given items.
class ShipSystemTest : public ::testing::Test {
protected:
    ShipSystemTest()
    {
        // The parentheses zero the whole table, so kinds and recipe entries a test does not set
        // read 0. Ownership passes to the global, and the destructor releases it through
        // system_defs_free.
        system_defs = new SystemDef[system_kind_count]();
        setRecipe({system_component_none, 300, 301});
        system_defs[0].repair_time = 10;
        ship_system_init(system_, 7, 0);
    }
    ~ShipSystemTest() override { system_defs_free(); }

    // Overwrites only the entries it is given; those of a longer earlier recipe stay behind,
    // beyond component_count. The list must fit the component array, as no bound is checked.
    void setRecipe(std::initializer_list<int> items)
    {
        SystemDef& definition = system_defs[0];
        definition.component_count = static_cast<int16_t>(items.size());
        int i = 0;
        for (const int item : items)
            definition.components[i++] = static_cast<int16_t>(item);
    }

    // Starts at 1 because entry 0 holds a marker and not a count of hits.
    int damageSum() const
    {
        int sum = 0;
        for (int i = 1; i < system_component_max; ++i)
            sum += system_.component_damage[i];
        return sum;
    }

    ship_system system_{};
};

TEST_F(ShipSystemTest, StatusFollowsHealthThresholds)
{
    struct Case {
        int health;
        int16_t status;
    };
    // Each pair of values straddles a threshold: below 15 is destroyed, 15 to 89 damaged, and 90
    // upwards operational.
    const Case cases[] = {{0, 3}, {14, 3}, {15, 2}, {89, 2}, {90, 1}, {100, 1}};
    for (const Case& c : cases) {
        system_.health = static_cast<int8_t>(c.health);
        ship_system_update_status(system_);
        EXPECT_EQ(system_.status, c.status) << c.health;
        EXPECT_STREQ(SYSTEM_STATUS_TEXTS[c.status], c.status == 3 ? "DESTROYED" : c.status == 2 ? "DAMAGED" : "OPERATIONAL");
    }
}

TEST_F(ShipSystemTest, ColourShowsScheduleBeforeHealth)
{
    struct Case {
        int16_t status;
        int health;
        uint32_t colour;
    };
    // For statuses 4, 5 and 0 the health is ignored, so 4 keeps its colour even at health 10. For
    // 1 and 2 health decides: status 2 changes colour between 14 and 15.
    const Case cases[] = {
        {4, 10, 0xFF55FFFFu}, {5, 100, 0xFFFFD2B9u}, {0, 100, 0xFFFFD2B9u}, {2, 14, 0xFFFF0000u},
        {2, 15, 0xFFFFFF00u}, {2, 89, 0xFFFFFF00u}, {1, 90, 0xFF55FF55u},
    };
    for (const Case& c : cases) {
        system_.status = c.status;
        system_.health = static_cast<int8_t>(c.health);
        EXPECT_EQ(ship_system_status_colour(system_), c.colour) << c.status << "/" << c.health;
    }
}

TEST_F(ShipSystemTest, OutputIsZeroWhileCritical)
{
    system_.health = 14;
    EXPECT_EQ(ship_system_output(system_), 0);
    system_.health = 50;
    EXPECT_EQ(ship_system_output(system_), 50);
    // The system keeps the address and not the value, so the variable has to outlive every output
    // call. Without a factor the output is the health itself; with 3 it is 50 x 3 = 150.
    int16_t factor = 3;
    ship_system_set_output_factor(system_, &factor);
    EXPECT_EQ(ship_system_output(system_), 150);
}

TEST_F(ShipSystemTest, RepairWithHalfThePartsRaisesTheTargetHalfway)
{
    system_.health = 40;
    system_.repair_target = 0;
    system_.repair_mode = 1;
    // One part of two gives half of the missing 60 points, so the target is 40 + 30 = 70.
    ship_system_start_repair(system_, 1, 1);
    EXPECT_EQ(system_.repair_target, 70);
    // 30 points x factor 10 x 60 / 100.
    EXPECT_EQ(system_.work_left, 180);
    EXPECT_EQ(system_.work_total, 180);
    EXPECT_EQ(system_.repair_start_health, 40);

    ship_system other{};
    ship_system_init(other, 8, 0);
    other.health = 40;
    ship_system_start_repair(other, 2, 0);
    EXPECT_EQ(other.repair_target, 100);
    EXPECT_EQ(other.work_left, 180);  // 60 x 10 x 60 / 100, halved outside full-rate mode

    const int16_t before = other.work_left;
    // With no part fitted the call leaves the running repair as it was.
    ship_system_start_repair(other, 0, 5);
    EXPECT_EQ(other.work_left, before);
}

TEST_F(ShipSystemTest, RepairTicksInterpolateAndFinish)
{
    system_.health = 40;
    system_.status = system_status_under_repair;
    system_.repair_mode = 1;
    ship_system_start_repair(system_, 1, 1);
    // Half of the 180 ticks bring half of the 30 points: 40 + 30 x 90 / 180 = 55. A tick returns 0
    // while the repair goes on.
    for (int i = 0; i < 90; ++i)
        ASSERT_EQ(ship_system_repair_tick(system_), 0);
    EXPECT_EQ(system_.health, 55);
    EXPECT_EQ(ship_system_repair_percent(system_), 50);
    // Counts only ticks that returned 0. The 180th finishes the repair and returns 1, so the count
    // stops at 179. Health 70 is still below 90, which leaves the system damaged, not operational.
    int ticks = 90;
    while (ship_system_repair_tick(system_) == 0)
        ++ticks;
    EXPECT_EQ(ticks, 179);
    EXPECT_EQ(system_.health, 70);
    EXPECT_EQ(system_.status, system_status_damaged);
    EXPECT_EQ(system_.work_left, 0);
    EXPECT_EQ(system_.repair_mode, 0);
    EXPECT_EQ(ship_system_repair_tick(system_), 1);
}

TEST_F(ShipSystemTest, DamageDuringRepairLowersTheTargetAndRepeatsTheRepair)
{
    // A repair two ticks from its end, set by hand. The blow of 50 moves health, target and start
    // together: 60 to 10, 70 to 20, and 40 to 0, where it stops instead of going negative. The
    // interpolation base becomes the new health, so the last ticks climb from 10 to 20.
    system_.health = 60;
    system_.status = system_status_under_repair;
    system_.repair_target = 70;
    system_.repair_start_health = 40;
    system_.interpolation_base = 60;
    system_.work_left = 2;
    system_.work_total = 10;
    ship_system_apply_damage(system_, 50);
    EXPECT_EQ(system_.health, 10);
    EXPECT_EQ(system_.repair_target, 20);
    EXPECT_EQ(system_.repair_start_health, 0);
    EXPECT_EQ(system_.interpolation_base, 10);
    EXPECT_EQ(system_.repeat_repair, 1);
    EXPECT_EQ(system_.status, system_status_under_repair);

    EXPECT_EQ(ship_system_repair_tick(system_), 0);
    // The last tick ends the repair and hands a new one to the player record at once.
    EXPECT_EQ(ship_system_repair_tick(system_), 0);
    EXPECT_EQ(system_.health, 20);
    EXPECT_EQ(system_.repeat_repair, 0);
}

TEST_F(ShipSystemTest, HardComponentsTakeMoreHits)
{
    // Entry 0 is a real item here, unlike in the other recipes, and that is what sets its marker.
    // The seed fixes which components are picked.
    setRecipe({200, 83, 90, 91, 94});
    game_srand(1);
    ship_system_apply_damage(system_, 10);
    // Free weight 20: (20 x 10 + 140) / 150 = 2 hits, and the marker of entry 0.
    EXPECT_EQ(damageSum(), 2);
    EXPECT_EQ(system_.component_damage[0], 1);
    EXPECT_EQ(system_.health, 90);
    EXPECT_EQ(system_.status, system_status_operational);

    // A light blow still hits one component of an undamaged system, but none once any is damaged
    // and the hit count rounds to 0.
    ship_system_init(system_, 7, 0);
    setRecipe({system_component_none, 300, 301, 302});
    // With a blow of 1 the formula above gives (w + 140) / 150, which is 0 for a free weight w
    // below 10. The first blow is therefore raised to one hit and the second does nothing.
    ship_system_apply_damage(system_, 1);
    EXPECT_EQ(damageSum(), 1);
    EXPECT_EQ(system_.component_damage[0], 0);
    ship_system_apply_damage(system_, 1);
    EXPECT_EQ(damageSum(), 1);
}

TEST_F(ShipSystemTest, ComponentsNeverTakeMoreHitsThanTheirWeight)
{
    setRecipe({system_component_none, 186, 300});
    // Ten blows of 127, the largest int8_t, would overrun any cap that failed: item 186 stops at 3
    // hits, item 300 at 1, and health at 0.
    for (int i = 0; i < 10; ++i)
        ship_system_apply_damage(system_, 127);
    EXPECT_EQ(system_.component_damage[1], 3);
    EXPECT_EQ(system_.component_damage[2], 1);
    EXPECT_EQ(system_.health, 0);
}

TEST_F(ShipSystemTest, GeneratorMaximumStaysInsideTheHitTable)
{
    // Looks for a seed whose first draw is 32767, then seeds again so that the draw inside
    // apply_damage gets exactly this value. Nothing that draws may come between the two calls. The
    // one component must still be hit at this extreme.
    unsigned seed = 0;
    for (;; ++seed) {
        game_srand(seed);
        if (game_rand() == 32767)
            break;
    }
    setRecipe({system_component_none, 300});
    game_srand(seed);
    ship_system_apply_damage(system_, 1);
    EXPECT_EQ(system_.component_damage[1], 1);
}

TEST_F(ShipSystemTest, ResetKeepsIdentityAndFactor)
{
    int16_t factor = 2;
    // The fields set here fall in two groups: health, status, work and component damage go back to
    // their starting values, while id, factor pointer, repeat flag and reserved_a survive.
    ship_system_set_output_factor(system_, &factor);
    system_.repeat_repair = 1;
    system_.health = 5;
    system_.status = system_status_under_repair;
    system_.work_left = 9;
    system_.component_damage[3] = 2;
    system_.reserved_a = 4;
    ship_system_reset(system_);
    EXPECT_EQ(system_.health, 100);
    EXPECT_EQ(system_.status, system_status_operational);
    EXPECT_EQ(system_.work_left, 0);
    EXPECT_EQ(system_.component_damage[3], 0);
    EXPECT_EQ(system_.system_id, 7);
    EXPECT_EQ(system_.output_factor, &factor);
    EXPECT_EQ(system_.repeat_repair, 1);
    EXPECT_EQ(system_.reserved_a, 4);
    EXPECT_EQ(system_.reserved_b, -1);
}

// A systems.ini data line: count at column 3, components every 4 columns from 7, repair time at 87.
std::string system_line(int count, std::initializer_list<int> components, int repair_time)
{
    std::string line = "   " + std::string(3 - std::to_string(count).size(), ' ') + std::to_string(count) + " ";
    int placed = 0;
    for (const int item : components) {
        const std::string text = std::to_string(item);
        line += std::string(3 - text.size(), ' ') + text + " ";
        ++placed;
    }
    for (; placed < 20; ++placed)
        line += "999 ";
    const std::string time = std::to_string(repair_time);
    return line + std::string(3 - time.size(), ' ') + time;
}

class SystemsIniTest : public ::testing::Test {
protected:
    ~SystemsIniTest() override { system_defs_free(); }
    test_support::DefinitionFiles files_;
};

TEST_F(SystemsIniTest, LinesFillTheKindsInOrder)
{
    // The kinds follow the data lines, with either line ending. The comment between them is not
    // counted, so the line with count 25 describes kind 1 and the short one kind 2.
    std::string content = "; recipes\r\n" + system_line(3, {999, 83, 250}, 12) + "\r\n";
    content += "; a comment takes no kind\n";
    content += system_line(25, {1, 2, 3}, 4) + "\n";
    content += "     2 999  84\n";
    files_.sign("systems.ini", content);
    ASSERT_TRUE(files_.start());
    ASSERT_EQ(load_systems_ini(), 0);

    const SystemDef& bridge = system_defs[0];
    EXPECT_STREQ(bridge.name, "BRIDGEVIEWER");
    EXPECT_EQ(bridge.component_count, 3);
    EXPECT_EQ(bridge.components[1], 83);
    EXPECT_EQ(bridge.components[2], 250);
    EXPECT_EQ(bridge.components[19], 999);
    EXPECT_EQ(system_def_repair_time(bridge), 12);

    // A count beyond the 20 components is cut, with a line in the log.
    EXPECT_EQ(system_defs[1].component_count, 20);
    EXPECT_NE(files_.dataErrors().find("SYSTEMS.INI: component count 25 of system 1"), std::string::npos);

    // A short line reads 0 where it has no columns, not the numbers of the line before.
    EXPECT_EQ(system_defs[2].components[1], 84);
    EXPECT_EQ(system_defs[2].components[2], 0);
    EXPECT_EQ(system_defs[2].repair_time, 0);

    // Kinds without a line keep their names and zero recipes.
    EXPECT_STREQ(system_defs[64].name, "SHIELD");
    EXPECT_STREQ(system_defs[80].name, "HULL/ARMOR");
    EXPECT_STREQ(system_defs[92].name, "HULL/ARMOR");
    EXPECT_STREQ(system_defs[106].name, "HULL/ARMOR");
    EXPECT_EQ(system_defs[106].component_count, 0);

    // A second load succeeds but keeps the same array, so pointers into system_defs stay valid.
    SystemDef* const first = system_defs;
    EXPECT_EQ(load_systems_ini(), 0);
    EXPECT_EQ(system_defs, first);
    EXPECT_EQ(system_def_of(system_kind_count), nullptr);
    EXPECT_EQ(system_def_of(-1), nullptr);
}

TEST_F(SystemsIniTest, MissingOrDamagedFileFails)
{
    // The first line stands where a signature belongs but does not match the content. The load
    // then returns 1 and leaves no table at all, not a partly filled one.
    files_.raw("systems.ini", std::string(32, 'F') + "\n" + system_line(2, {999, 83}, 1));
    ASSERT_TRUE(files_.start());
    EXPECT_EQ(load_systems_ini(), 1);
    EXPECT_EQ(system_defs, nullptr);
    EXPECT_EQ(files_.dataErrors(), "File SYSTEMS.INI authenticity verification failed\n");
}

}  // namespace
