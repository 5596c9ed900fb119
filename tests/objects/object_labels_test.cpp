// Object labels: the rules that name an object by fleet slot, identification, prefix, jump point,
// own name, crew member, region item, probe launcher and type; the four rotating buffers; the
// display class and identification progress.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "objects/object_names.h"
#include "ship/crew_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "world/item_models.h"

namespace {

// Positions in the type list that SetUp registers, where entry 0 is NONE.3D; the order there must
// match.
constexpr int16_t labels_test_fighter_type = 1;
constexpr int16_t labels_test_probe_type = 2;
constexpr int32_t labels_test_half = 0x400000;

// The text may lie in one of four rotating buffers, so compare or copy it before four more labels
// are made.
const char* labels_full(const dynamic* object)
{
    return object->label_text(true);
}

const char* labels_short(const dynamic* object)
{
    return object->label_text(false);
}

class ObjectLabelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        object_type_source fighter = test_support::object_type("FIGHTER.3D", OBJTYPE_FIGHTER);
        fighter.display_name = "Viper";
        object_type_source probe = test_support::object_type("PROBE.3D", OBJTYPE_PROBE);
        probe.display_name = "Probe";
        object_type_source djp = test_support::object_type("DJP.3D", OBJTYPE_CARGO);
        djp.display_name = "Jump Point";
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO), fighter, probe, djp});
        objects.craft_slots();
        // With slot and crew_index both -1, neither the fleet rule nor the crew rule applies, and
        // the name comes from the type unless a test sets something else.
        hostile.slot = -1;
        hostile.objdef_index = labels_test_fighter_type;
        hostile.flags = DYN_FLAG_LIVE;
        hostile.race = 2;
        hostile.side = 7;
        hostile.crew_index = -1;
    }

    // A test may leave label_name pointing into its own local string, which is gone by now;
    // clearing it keeps hostile from being destroyed with a dangling pointer.
    void TearDown() override { hostile.label_name = nullptr; }

    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    dynamic hostile;
};

TEST_F(ObjectLabelsTest, AnUnidentifiedObjectShowsItsProgress)
{
    hostile.ident = labels_test_half;
    EXPECT_STREQ(labels_full(&hostile), "50%");
    EXPECT_EQ(object_identified_percent(&hostile), 50);
    // Negative progress is shown as 0%, not as a negative number.
    hostile.ident = -5;
    EXPECT_STREQ(labels_short(&hostile), "0%");
    EXPECT_EQ(object_identified_percent(&hostile), 0);
}

TEST_F(ObjectLabelsTest, WithTheDebugLogOpenTheNameShowsAtOnce)
{
    // The log stays open until the test ends. The same half progress that otherwise reads "50%"
    // now gives the full name.
    const test_support::CapturedDebugLog log(1);
    hostile.ident = labels_test_half;
    EXPECT_STREQ(labels_full(&hostile), "EMP/INS Viper");
    EXPECT_STREQ(labels_short(&hostile), "Viper");
}

TEST_F(ObjectLabelsTest, IdentifiedObjectsAreMarkedComplete)
{
    hostile.ident = ident_identified;
    // Asking for the percentage also changes the object: it raises ident from identified to
    // complete, which the next check relies on.
    EXPECT_EQ(object_identified_percent(&hostile), 100);
    EXPECT_EQ(hostile.ident, ident_complete);
    EXPECT_STREQ(labels_full(&hostile), "EMP/INS Viper");
    dynamic wreck;
    EXPECT_EQ(object_identified_percent(&wreck), 100) << "not a live object";
    EXPECT_EQ(object_identified_percent(nullptr), 0);
}

TEST_F(ObjectLabelsTest, PlayerCraftAreLabelledBySlot)
{
    struct Case {
        int slot;
        const char* label;
    };
    // Numbers restart in each group of sixteen slots: slot 17 is 17 - 16 = 1 and slot 47 is 47 -
    // 32 = 15.
    const Case cases[] = {{2, "FC-2"}, {15, "FC-15"}, {17, "SC-1"}, {47, "OC-15"}};
    for (const Case& c : cases) {
        craft_slot& craft = craft_slots[c.slot];
        craft.flags = DYN_FLAG_LIVE;
        EXPECT_STREQ(labels_full(&craft), c.label);
    }
    // The sixteenth fighter has no craft label: its own name answers.
    craft_slot& sixteenth = craft_slots[16];
    sixteenth.flags = DYN_FLAG_LIVE;
    // Without complete identification the label would be a percentage instead of the name.
    sixteenth.ident = ident_complete;
    char own[] = "FC";
    sixteenth.label_name = own;
    EXPECT_STREQ(labels_short(&sixteenth), "FC");
    // The slot outlives this test's local array, so the pointer must not stay behind.
    sixteenth.label_name = nullptr;
}

TEST_F(ObjectLabelsTest, TheShipIsNamedByItsRecord)
{
    craft_slot& ship = craft_slots[0];
    ship.flags = DYN_FLAG_LIVE;
    // Checked before a name is written to the record, so the fallback text answers. The second
    // check shows that the record is read anew at each call.
    EXPECT_STREQ(labels_full(&ship), "RESTART_SHIPNAME");
    std::strcpy(kit.record->assetName, "Endeavour");
    EXPECT_STREQ(labels_full(&ship), "Endeavour");
}

TEST_F(ObjectLabelsTest, CrewMembersAreNamedOrNumbered)
{
    hostile.ident = ident_complete;
    // The number is the member's place within its group, counted from one: index 116 is marine 40,
    // which makes 77 the first marine.
    struct Case {
        int crew_index;
        const char* label;
    };
    // Numbered groups write over the prefix.
    const Case cases[] = {{21, "INFO_SE #5"}, {40, "INFO_FE #4"}, {116, "INFO_MARINE #40"}, {236, "INFO_INTRUDER #40"}};
    for (const Case& c : cases) {
        hostile.crew_index = static_cast<int16_t>(c.crew_index);
        EXPECT_STREQ(labels_full(&hostile), c.label);
    }
    hostile.crew_index = 130;  // an empty guest post falls through to the type
    EXPECT_STREQ(labels_full(&hostile), "EMP/INS Viper");
}

TEST_F(ObjectLabelsTest, LongNamesAreCutAtTheBuffer)
{
    hostile.ident = ident_complete;
    // Eight characters of prefix and 200 of name exceed the buffer; the label keeps the prefix and
    // stops one short of the buffer size to leave room for the terminator.
    std::string script_name(200, 'N');
    hostile.label_name = script_name.data();
    const std::string label = labels_full(&hostile);
    EXPECT_EQ(label.size(), label_buffer_size - 1);
    EXPECT_EQ(label.substr(0, 8), "EMP/INS ");
}

TEST_F(ObjectLabelsTest, TheFifthLabelReusesTheFirstBuffer)
{
    hostile.ident = ident_complete;
    const char* const first = labels_short(&hostile);
    // These three calls use up the remaining buffers, so the next label wraps round to the first.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(labels_short(&hostile), first);
    hostile.ident = labels_test_half;
    const char* const fifth = labels_short(&hostile);
    EXPECT_EQ(fifth, first);
    // The old pointer now reads the new text, which is why a caller must not hold on to a label.
    EXPECT_STREQ(first, "50%");
}

TEST_F(ObjectLabelsTest, JumpPointsAddTheirClassLetterWhenTheNameHasOne)
{
    hostile.ident = ident_complete;
    // The letter is the fourth character of the class name: "DJP7" adds 7, while "DJ" is too short
    // to have one.
    hostile.objdef_index = static_cast<int16_t>(jump_portal_type);
    char long_name[] = "DJP7";
    char short_name[] = "DJ";
    class_entry entry{};
    hostile.class_ref = &entry;
    entry.name = long_name;
    EXPECT_STREQ(labels_short(&hostile), "Jump Point 7");
    entry.name = short_name;
    EXPECT_STREQ(labels_short(&hostile), "Jump Point");
    // The entry is local to this test, while hostile lives on until the fixture is torn down.
    hostile.class_ref = nullptr;
}

TEST_F(ObjectLabelsTest, LightObjectsAndProbes)
{
    dynamic shell;
    shell.flags = DYN_FLAG_LIGHT;
    EXPECT_STREQ(labels_full(&shell), "INFO_LASER");
    dynamic probe;
    probe.objdef_index = labels_test_probe_type;
    // The probe itself does not record its launcher; the ship's probe slot points to it. Slot
    // index 2 is shown as number 3, and the slot's item supplies the "MR" in front, which an
    // unknown item such as 9999 leaves out.
    craft_slots[0].probe_slots[2].object = &probe;
    craft_slots[0].probe_slots[2].item = 197;
    EXPECT_STREQ(labels_full(&probe), "MR Probe 3");
    craft_slots[0].probe_slots[2].item = 9999;
    EXPECT_STREQ(labels_full(&probe), "Probe 3");
    craft_slots[0].probe_slots[2].object = nullptr;
}

TEST_F(ObjectLabelsTest, RegionItemsAreNamedByTheirKind)
{
    region_item items[4]{};
    items[0].type = REGION_ITEM_JUMPGATE;
    // Both names are set to show that a jumpgate is labelled by name2, "Sol", and not by name.
    items[0].name = "Gate";
    items[0].name2 = "Sol";
    items[1].type = REGION_ITEM_DEBRIS;
    items[2].type = REGION_ITEM_GAS;
    items[3].type = REGION_ITEM_MOON;
    items[3].name = "Luna";
    region space{};
    space.items = items;
    space.item_count = 4;
    space.first_item = 100;
    struct Case {
        int k;
        const char* label;
        uint32_t flags;
    };
    const Case cases[] = {
        {0, "Sol", 0x100A}, {1, "INFO_DEBRIS_FIELD", 0x1003}, {2, "GASEOUS ANOMALY", 0x1003}, {3, "Luna", 0x1082},
    };
    for (const Case& c : cases) {
        dynamic body;
        body.region = &space;
        body.objdef_index = static_cast<int16_t>(space.first_item + c.k);
        items[c.k].object = &body;
        EXPECT_STREQ(labels_full(&body), c.label);
        EXPECT_EQ(object_display_flags(&body), c.flags);
        // The body ends with this pass of the loop, so the item must let go of it.
        items[c.k].object = nullptr;
    }
    // Its default type index lies outside the item numbers 100 to 103, so it stands for no item.
    dynamic beyond;
    beyond.region = &space;
    EXPECT_EQ(beyond.region_item(), nullptr);
    EXPECT_EQ(beyond.region_item_type(), -1);
}

TEST_F(ObjectLabelsTest, MunitionModelsAndWeaponNames)
{
    EXPECT_EQ(item_model_index(197), labels_test_probe_type);
    // 0 is the answer for a missing model as well as for a non-munition, which is why SetUp keeps
    // a filler type at index 0.
    EXPECT_EQ(item_model_index(257), 0) << "model not among the types";
    EXPECT_EQ(item_model_index(300), 0) << "not a munition";
    EXPECT_STREQ(weapon_item_name(198), "INFO_PSR");
    EXPECT_STREQ(weapon_item_name(100), "INFO_NONE");
}

}  // namespace
