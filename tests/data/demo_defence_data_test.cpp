// The demo data's defenders: a station class that keeps two interceptors in its bays and a
// barracks class, known by its name, that keeps marines in its; the station, attacked by two
// raiders, sends its two interceptors out against them.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/demo_world_tables.h"
#include "support/game_process.h"
#include "support/object_kit.h"
#include "tests/data/demo_sol_world.h"
#include "world/alliance.h"
#include "world/relations.h"

namespace {

constexpr int16_t defence_var_fighters = 4;
constexpr int16_t defence_type_person = 7;
constexpr int16_t defence_raider_type = 5;  // the demo's interceptor

const class_entry* defence_class(const char* name)
{
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].name != nullptr && strcasecmp(class_table[i].name, name) == 0)
            return &class_table[i];
    }
    return nullptr;
}

// The units a class keeps in its bays: their count and the type code of the first kind.
struct defence_bays {
    int count = 0;
    int16_t unit_type = -1;
};

defence_bays defence_bays_of(const class_entry& entry)
{
    defence_bays bays;
    for (const class_var* var = entry.vars; var != nullptr; var = var->next) {
        if (var->tag != defence_var_fighters || var->value.type != CLASS_VALUE_LIST)
            continue;
        for (int i = 0; i < var->value.count; ++i) {
            const class_value& pair = var->value.payload.items[i];
            bays.count += pair.payload.items[0].payload.int16;
            const class_entry* const unit = pair.payload.items[1].payload.class_ref;
            if (bays.unit_type < 0)
                bays.unit_type = object_types[unit->concrete_index].type;
        }
    }
    return bays;
}

TEST(DemoDefenceData, TheStationAndTheBarracksKeepTheirUnitsInBays)
{
    if (!demo_data_test::demo_tables_built())
        GTEST_SKIP() << "demo data not built";
    const test_support::DemoWorldTables tables;
    const struct {
        const char* name;
        int16_t type;  // -1: any, the class name is what counts
        int units;
        int16_t unit_type;
    } cases[] = {
        {"DEFENCE_STATION", OBJTYPE_STATION, 2, OBJTYPE_FIGHTER},
        {"BARRACKS", -1, 2, defence_type_person},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const class_entry* const entry = defence_class(c.name);
        ASSERT_NE(entry, nullptr);
        ASSERT_GT(entry->concrete_index, 0);
        ASSERT_LT(entry->concrete_index, object_type_count);
        if (c.type >= 0) {
            EXPECT_EQ(object_types[entry->concrete_index].type, c.type);
        }
        const defence_bays bays = defence_bays_of(*entry);
        EXPECT_EQ(bays.count, c.units);
        EXPECT_EQ(bays.unit_type, c.unit_type);
    }
}

// The demo world with the station's and the interceptor's models, so their objects get the
// models' launch points.
class DemoDefenceWorld : public demo_data_test::DemoSolWorld {
protected:
    std::vector<std::filesystem::path> model_files() const override
    {
        const std::filesystem::path models = test_support::demo_data_dir() / "Models";
        return {models / "DEMOSTATION.3D", models / "INTERCEPTOR.3D"};
    }

    void SetUp() override
    {
        DemoSolWorld::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            alliance_init();
    }
};

TEST_F(DemoDefenceWorld, TheStationSendsItsTwoInterceptorsAgainstTwoRaiders)
{
    const class_entry* const entry = defence_class("DEFENCE_STATION");
    ASSERT_NE(entry, nullptr);
    dynamic* const station = sol_->create_object(entry->concrete_index, {}, {1.0, 0.0, 0.0});
    ASSERT_NE(station, nullptr);
    ASSERT_EQ(station->n_fighters, 2);
    dynamic* raiders[2];
    for (int i = 0; i < 2; ++i) {
        raiders[i] = sol_->create_object(defence_raider_type, {5000.0, 1000.0 * i, 0.0}, {0.0, 0.0, 0.0});
        alliance_link(station, raiders[i], true);
        alliance_link(raiders[i], station, true);
        raiders[i]->set_target(station);
    }
    station->scan_threats();
    for (int j = 0; j < station->n_fighters; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(station->bays[j].state, 1) << "out";
        const dynamic* const unit = station->bays[j].craft;
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->objdef->type, OBJTYPE_FIGHTER);
        EXPECT_TRUE(unit->order_target == raiders[0] || unit->order_target == raiders[1]);
    }
}

}  // namespace
