/*
 * Feeds brace-delimited weapon and gear text to two parsers and checks the records they leave in
 * item_mgr_table and fp_gear_table. Field contents are checked through parse() on text held here,
 * while load() is used for return codes, logged messages and the effect on the existing table.
 * Both tables are globals that outlive the parser objects, so they are read after a temporary
 * parser is gone and have to be emptied between tests.
 */
#include "core/fp_gear.h"

#include <string>

#include <gtest/gtest.h>

#include "support/definition_files.h"

namespace {

// The rifle has three MODE blocks although its DESC ends in 2, and its second MODE spells the ammo
// code in lower case. The jetpack has no SOUND block and gives -1 where an item code would stand.
const char* const two_weapons = R"(; weapons
WEAPON
{
    DESC { ZS10.3D, ITM_FPW_ZS10_RIFLE, RF, 0, 2 }
    MODE { ITM_FPW_AMMO_T1CLIP, 30, 0.1, 2.5, 300, 0.25, 3, 1.5, ROUND.3D }
    MODE { itm_fpw_ammo_t1clip, 30, 0.3, 2.5, 300, 0, 3, 1, ROUND.3D }
    MODE { ITM_FPW_AMMO_GPR, 1, 1, 3, 10, 0.5, 4, 0.6, GRENADE.3D }
    SOUND { FIRE, RELOAD, EMPTY, DRAW, HOLSTER, MODE }
}
WEAPON
{
    DESC { JETPACK.3D, ITM_FPI_JETPACK, JP, 0, 1 }
    MODE { -1, 0, 0, 0, 0, 0, 0, 0, 0 }
}
)";

class ItemMgrTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so the weapons of one test cannot reach
    // the next.
    ~ItemMgrTest() override { item_mgr_table_free(); }
    test_support::DefinitionFiles files_;
};

TEST_F(ItemMgrTest, WeaponBlocksFillTheTableInOrder)
{
    ItemMgrParser parser;
    parser.parse(two_weapons);
    ASSERT_EQ(item_mgr_table.size(), 2u);
    // The size assertion above keeps this dereference valid, since item_mgr_weapon returns null
    // for an index outside the table.
    const WeaponDef& rifle = *item_mgr_weapon(0);
    EXPECT_STREQ(rifle.name, "ZS10.3D");
    EXPECT_EQ(rifle.weapon_item, 321);
    EXPECT_STREQ(rifle.text2, "RF");
    // The fourth DESC field stays text even when it looks like a number.
    EXPECT_STREQ(rifle.text3, "0");
    // Three MODE blocks are stored; the consumers use the two that DESC counts.
    EXPECT_EQ(rifle.mode_count, 2);
    EXPECT_EQ(rifle.modes[0].ammo_item, 309);
    EXPECT_EQ(rifle.modes[0].value2, 30);
    EXPECT_FLOAT_EQ(rifle.modes[0].value3, 0.1f);
    EXPECT_FLOAT_EQ(rifle.modes[0].value4, 2.5f);
    EXPECT_EQ(rifle.modes[0].max_load, 300);
    EXPECT_FLOAT_EQ(rifle.modes[0].value6, 0.25f);
    EXPECT_EQ(rifle.modes[0].value7, 3);
    EXPECT_FLOAT_EQ(rifle.modes[0].value8, 1.5f);
    EXPECT_STREQ(rifle.modes[0].mode_text, "ROUND.3D");
    // The lower-case ammo code resolves to the same item as the upper-case one.
    EXPECT_EQ(rifle.modes[1].ammo_item, 309);
    EXPECT_EQ(rifle.modes[2].ammo_item, 315);
    EXPECT_STREQ(rifle.sounds[0], "FIRE");
    EXPECT_STREQ(rifle.sounds[5], "MODE");

    // Each record starts cleared: nothing of the rifle shows through.
    const WeaponDef& jetpack = *item_mgr_weapon(1);
    EXPECT_EQ(jetpack.weapon_item, 296);
    EXPECT_EQ(jetpack.modes[0].ammo_item, -1);
    // Zero marks a mode that no MODE block filled, unlike the -1 above, which was read from the
    // text.
    EXPECT_EQ(jetpack.modes[1].ammo_item, 0);
    EXPECT_STREQ(jetpack.sounds[0], "");

    EXPECT_EQ(item_mgr_weapon(2), nullptr);
    EXPECT_EQ(item_mgr_weapon(-1), nullptr);
    // Parsing replaces the table instead of adding to it, so a text without blocks leaves it
    // empty.
    parser.parse("");
    EXPECT_TRUE(item_mgr_table.empty());
}

TEST_F(ItemMgrTest, ModeCountsBeyondTheRecordAreCut)
{
    // The first weapon breaks two limits at once: a count of 9 where 4 modes fit, and six MODE
    // blocks. The second has a negative count.
    std::string text = "WEAPON\n{\n DESC { GUN.3D, ITM_FPW_APM, A, B, 9 }\n";
    for (int j = 0; j < 6; ++j)
        text += " MODE { ITM_FPW_AMMO_GPR, " + std::to_string(j) + " }\n";
    text += "}\nWEAPON\n{\n DESC { GUN.3D, ITM_FPW_APM, A, B, -3 }\n}\n";
    files_.sign("ItemMgr.ini", text);
    ASSERT_TRUE(files_.start());
    // Counts out of range are logged and corrected, and the load still succeeds. The name also
    // differs in case from the file that was written.
    EXPECT_EQ(ItemMgrParser().load("ITEMMGR.INI"), 0);
    ASSERT_EQ(item_mgr_table.size(), 2u);
    EXPECT_EQ(item_mgr_table[0].mode_count, 4);
    // value2 carries the block's number, so 3 shows that the fourth block is kept and that blocks
    // 4 and 5 did not overwrite it.
    EXPECT_EQ(item_mgr_table[0].modes[3].value2, 3);
    EXPECT_EQ(item_mgr_table[1].mode_count, 0);
    const std::string log = files_.dataErrors();
    EXPECT_NE(log.find("ITEMMGR.INI: weapon 0: mode count 9 cut to 0-4"), std::string::npos) << log;
    EXPECT_NE(log.find("ITEMMGR.INI: weapon 0: more than 4 MODE blocks"), std::string::npos) << log;
    EXPECT_NE(log.find("ITEMMGR.INI: weapon 1: mode count -3"), std::string::npos) << log;
}

TEST_F(ItemMgrTest, RefusedFilesKeepTheTable)
{
    ItemMgrParser().parse(two_weapons);
    // Thirty-two digits and a line feed have the shape of a digest line, so the refusal comes from
    // the digest not matching the content.
    files_.raw("ItemMgr.ini", std::string(32, '1') + "\n" + two_weapons);
    files_.raw("FPGear.ini", "");
    ASSERT_TRUE(files_.start());
    EXPECT_EQ(ItemMgrParser().load("ItemMgr.ini"), 1);
    EXPECT_EQ(FPGearParser().load("FPGear.ini"), 1);
    // A missing file gives -1, a refused one 1. The missing file adds no message, as the exact log
    // comparison below shows.
    EXPECT_EQ(FPGearParser().load("nothing.ini"), -1);
    // The two weapons parsed at the start survive because a refused file does not clear the table.
    EXPECT_EQ(item_mgr_table.size(), 2u);
    EXPECT_EQ(files_.dataErrors(), "File ItemMgr.INI authenticity verification failed\n"
                                   "File FPGear.INI authenticity verification failed\n");
}

const char* const gear_text = R"(GEAR
{
    CAREER { COMMANDER }
    PROFILE
    {
        NAME { STANDARD ISSUE }
        STANDARD
        {
            ITEM { Wrist Laser, 1.5, 1, 7, ITM_FPW_WRISTLASER }
            ITEM { Medpak, 0.5, 3, 0, itm_medpak }
        }
        ARMOR
        {
            ITEM { Armor, 10, 1, 0, ITM_FPI_ARMOR_LGT }
            ITEM { Nothing, 0, 0, 0, -1 }
        }
    }
    PROFILE
    {
        NAME { SECOND }
        AMMO
        {
            ITEM { Cells, 0.2, 48, 0, ITM_FPW_AMMO_DUC }
        }
    }
}
GEARSET
{
    CAREER { commander }
}
)";

// No files are needed here, so there is no fixture; the empty parse at the end clears the table.
TEST(FPGearParser, CareersAndProfilesKeepFileOrder)
{
    FPGearParser parser;
    parser.parse(gear_text);
    // "GEARSET" starts with the keyword, so it is a second GEAR block of the same career.
    ASSERT_EQ(fp_gear_table.size(), 2u);
    EXPECT_STREQ(fp_gear_table[0].career, "COMMANDER");
    // The career keeps the spelling of its own block, and the two blocks are not merged.
    EXPECT_STREQ(fp_gear_table[1].career, "commander");
    EXPECT_TRUE(fp_gear_table[1].profiles.empty());

    ASSERT_EQ(fp_gear_table[0].profiles.size(), 2u);
    const GearProfile& standard = fp_gear_table[0].profiles[0];
    EXPECT_STREQ(standard.name, "STANDARD ISSUE");
    ASSERT_EQ(standard.standard.size(), 2u);
    EXPECT_STREQ(standard.standard[0].name, "Wrist Laser");
    EXPECT_FLOAT_EQ(standard.standard[0].value, 1.5f);
    EXPECT_EQ(standard.standard[0].count, 1);
    EXPECT_EQ(standard.standard[0].value3, 7);
    EXPECT_EQ(standard.standard[0].item, 316);
    EXPECT_EQ(standard.standard[1].item, 25);
    // An item of -1 is kept as an entry of the list, not dropped.
    EXPECT_EQ(standard.armor[1].item, -1);
    // A profile without a list block has that list empty.
    EXPECT_TRUE(standard.ammo.empty());
    EXPECT_TRUE(standard.primary.empty());
    const GearProfile& second = fp_gear_table[0].profiles[1];
    EXPECT_TRUE(second.standard.empty());
    ASSERT_EQ(second.ammo.size(), 1u);
    EXPECT_EQ(second.ammo[0].count, 48);

    parser.parse("");
    EXPECT_TRUE(fp_gear_table.empty());
}

}  // namespace
