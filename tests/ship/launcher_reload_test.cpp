// The officers' reloads of weapon mounts, mine launchers and probe launchers from the stores.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"

namespace {

// These numbers index both the item definitions and the record's cargo.
enum : int {
    reload_laser_a = 260,
    reload_laser_b = 265,
    reload_lancer = 268,  // shares only two letters with the lasers
    reload_missile = 270,
    reload_mine_a = 287,
    reload_mine_b = 288,
    reload_mine_c = 289,
    reload_probe = 197,
};

using reload_stock = std::vector<std::pair<int, int16_t>>;

// The load and stores before a reload, the officer who does it, and the load and stores expected
// afterwards. Items absent from `after` are not checked.
struct reload_case {
    const char* what;
    int loaded;
    reload_stock held;
    uint8_t skill;
    int16_t assignment;
    int expected;
    reload_stock after;
};

class LauncherReloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Sized for the whole item range, so that an item number can be used directly as the
        // index.
        items_.assign(item_def_count, ItemDef{});
        name(reload_laser_a, "LASER A");
        name(reload_laser_b, "LASER B");
        name(reload_lancer, "LANCE");
        name(reload_missile, "MISSILE");
        // The probe is not in this list and keeps a zeroed definition; its reload is expected to
        // work all the same.
        for (const int item : {reload_laser_a, reload_laser_b, reload_lancer, reload_missile, reload_mine_a,
                               reload_mine_b, reload_mine_c}) {
            items_[static_cast<size_t>(item)].cargo_bay = 2;
            items_[static_cast<size_t>(item)].component_display = 1;
        }
        // The global points into this fixture's vector, so the vector must not be resized from
        // here on, and TearDown clears the pointer before the vector goes away.
        item_defs = items_.data();
        // The combat officer's skill decides the weapon and mine reloads, the research engineer's
        // the probe reloads.
        combat = &kit.place<COMBAT_OFFICER_CLASS>(5, 5, ASSIGN_ON_STATION, -1);
        research = &kit.place<RESEARCH_ENGINEER_CLASS>(7, 7, ASSIGN_ON_STATION, -1);
    }

    void TearDown() override { item_defs = nullptr; }

    // The copy is unchecked, so the text and its closing zero must fit the name field.
    void name(int item, const char* text) { std::strcpy(items_[static_cast<size_t>(item)].name, text); }

    void stock(const reload_stock& counts)
    {
        // The whole hold is emptied first; otherwise a mount could find a substitute left over
        // from the case before.
        std::fill(std::begin(record.cargo), std::end(record.cargo), int16_t{0});
        for (const auto& [item, count] : counts)
            record.cargo[item] = count;
    }

    // Runs one case: the stores, the combat officer and the load, then the reload of `index`.
    void check_reload(const reload_case& c, int16_t& load, void (GAMER_CLASS::*reload)(int), int index)
    {
        SCOPED_TRACE(c.what);
        stock(c.held);
        combat->skill = c.skill;
        combat->assignment = c.assignment;
        // `load` refers to the record's own slot and must be the slot that `index` names, because
        // the result is read back through the same reference.
        load = static_cast<int16_t>(c.loaded);
        (record.*reload)(index);
        EXPECT_EQ(load, c.expected);
        for (const auto& [item, count] : c.after)
            EXPECT_EQ(record.itemCount(item), count) << "item " << item;
    }

    test_support::CrewRecordKit kit;
    // Bound to the kit's record, so it has to be declared after `kit`, which is constructed first.
    GAMER_CLASS& record = *kit.record;
    PERSON_CLASS* combat = nullptr;
    PERSON_CLASS* research = nullptr;
    std::vector<ItemDef> items_;
};

TEST_F(LauncherReloadTest, WeaponMountTakesItsItemOrTheFirstOfItsFamily)
{
    // In the substitute case laser A is not held. The lancer and the missile are passed over,
    // laser B goes into the mount and its count falls from 1 to 0. A reload that fails, for want
    // of stock, skill 75 or an officer on station, empties the mount and leaves the stores alone.
    // A mount that was empty stays empty even with its item in the hold.
    const reload_case cases[] = {
        {"its own item", reload_laser_a, {{reload_laser_a, 2}, {reload_laser_b, 1}}, 75, ASSIGN_ON_STATION,
         reload_laser_a, {{reload_laser_a, 1}, {reload_laser_b, 1}}},
        {"a substitute", reload_laser_a, {{reload_lancer, 1}, {reload_laser_b, 1}, {reload_missile, 1}}, 90,
         ASSIGN_ON_STATION, reload_laser_b, {{reload_lancer, 1}, {reload_laser_b, 0}, {reload_missile, 1}}},
        {"no family held", reload_laser_a, {{reload_lancer, 3}, {reload_missile, 3}}, 90, ASSIGN_ON_STATION, no_item,
         {{reload_lancer, 3}, {reload_missile, 3}}},
        {"skill 74", reload_laser_a, {{reload_laser_a, 2}}, 74, ASSIGN_ON_STATION, no_item, {{reload_laser_a, 2}}},
        {"officer off duty", reload_laser_a, {{reload_laser_a, 2}}, 100, ASSIGN_OFF_DUTY, no_item,
         {{reload_laser_a, 2}}},
        {"an empty mount", no_item, {{reload_laser_a, 2}}, 100, ASSIGN_ON_STATION, no_item, {{reload_laser_a, 2}}},
    };
    for (const reload_case& c : cases)
        check_reload(c, record.weaponLoad[19], &GAMER_CLASS::reloadWeapon, 19);
}

TEST_F(LauncherReloadTest, MineLauncherFallsBackToTheFirstMineHeld)
{
    // The first mine is the one with the lowest item number, not the first one listed: with 289
    // and 287 held, the launcher for 288 takes 287. As with weapons, skill 75 is the least that
    // reloads.
    const reload_case cases[] = {
        {"its own mine", reload_mine_b, {{reload_mine_a, 1}, {reload_mine_b, 1}}, 80, ASSIGN_ON_STATION, reload_mine_b,
         {{reload_mine_a, 1}, {reload_mine_b, 0}}},
        {"the first held", reload_mine_b, {{reload_mine_c, 1}, {reload_mine_a, 1}}, 80, ASSIGN_ON_STATION,
         reload_mine_a, {{reload_mine_c, 1}, {reload_mine_a, 0}}},
        {"none held", reload_mine_b, {}, 80, ASSIGN_ON_STATION, no_item, {}},
        {"skill 74", reload_mine_b, {{reload_mine_b, 1}}, 74, ASSIGN_ON_STATION, no_item, {{reload_mine_b, 1}}},
        {"an empty launcher", no_item, {{reload_mine_a, 1}}, 80, ASSIGN_ON_STATION, no_item, {{reload_mine_a, 1}}},
    };
    for (const reload_case& c : cases)
        check_reload(c, record.mineLoad[9], &GAMER_CLASS::reloadMines, 9);
}

TEST_F(LauncherReloadTest, ProbeLauncherIsLoadedOrEmptied)
{
    struct probe_case {
        const char* what;
        int16_t held;
        uint8_t skill;
        int16_t state;
        int16_t item;
        int16_t left;
    };
    // State 6 goes with a loaded launcher and state 9 with an emptied one. With skill 74 the
    // launcher is emptied although two probes are held, and both stay in the stores.
    const probe_case cases[] = {
        {"held", 2, 75, 6, reload_probe, 1},
        {"none held", 0, 75, 9, no_item, 0},
        {"research engineer with skill 74", 2, 74, 9, no_item, 2},
    };
    for (const probe_case& c : cases) {
        SCOPED_TRACE(c.what);
        stock({{reload_probe, c.held}});
        research->skill = c.skill;
        // The load is set before the launch and the reload comes after it, so each case starts
        // from a launcher that has just fired its probe.
        record.probeLoad[3] = reload_probe;
        record.probeLaunched(3);
        record.reloadProbe(3);
        EXPECT_EQ(record.probeState[3], c.state);
        EXPECT_EQ(record.probeItem(3), c.item);
        EXPECT_EQ(record.itemCount(reload_probe), c.left);
    }
    // Launcher and mount numbers of 10 and -1 carry no expectation; the calls just have to return
    // without harm to the test.
    record.reloadProbe(10);
    record.reloadWeapon(-1);
    record.reloadMines(10);
}

}  // namespace
