// The mission files: the string table, the regions' mission objects, wing generators, debris,
// timed signals and campaign steps, each built from a small mission source by the same assembler
// as the demo data, and each damaged file refused without being read past.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/region_table.h"
#include "core/table_codec.h"
#include "mission/campaign.h"
#include "mission/mission_file.h"
#include "mission/mission_file_campaign.h"
#include "mission/mission_file_debris.h"
#include "mission/mission_file_objects.h"
#include "mission/script_bytecode.h"
#include "mission/script_strings.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "render/loader_threads.h"
#include "support/object_kit.h"
#include "tools/data_writers/mission_source.h"
#include "world/event_queue.h"
#include "world/wings.h"
#include "script_world.h"

namespace {

// Assembles small text missions into byte images, feeds them to the loaders and compares the
// tables, lists and objects that come out. mission_of returns a string-table image and a mission
// image, and reports a failed assembly as a test failure with the assembler's message. The mission
// image opens with three section offsets, for generators and debris, signals, and campaign steps,
// followed by one slot per region for its objects; the damage tests patch or cut at those places.
// Loaders fill state that outlives a call, so the fixtures free what their tests load.
mission_images mission_of(const std::string& source)
{
    mission_images images;
    std::string error;
    EXPECT_TRUE(assemble_mission(source, images, error)) << error;
    return images;
}

// Copies into a vector of just the cut size, so a loader reading on would leave the allocation.
// size must not be larger than the image.
std::vector<uint8_t> truncated(const std::vector<uint8_t>& image, size_t size)
{
    return {image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Overwrites 4 bytes without a range check, so at + 4 must lie within the image.
void store_at(std::vector<uint8_t>& image, size_t at, int32_t value)
{
    store_i32(image.data() + at, value);
}

// ---- String table ----

class ScriptStringTest : public testing::Test {
protected:
    void TearDown() override { script_strings_free(); }
};

TEST_F(ScriptStringTest, IndexesOutsideTheTableAndEntryZeroGiveTheEmptyText)
{
    const mission_images m = mission_of("regions 1\ntext A \"first\"\ntext B \"second one\"\n");
    script_strings_load_image(m.strings, "T.DAT");
    ASSERT_EQ(mission_string_count, 3);
    // An index counts by its low 16 bits: 0x10001 becomes 1 and gives "first", while 0x8000 is
    // outside the table. 3 is the first index past the three entries; texts from the source start
    // at 1.
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, ""}, {-1, ""}, {0x8000, ""}, {3, ""}, {0x10001, "first"}, {1, "first"}, {2, "second one"}};
    for (const auto& c : cases)
        EXPECT_STREQ(script_string(c.index), c.text) << "index " << c.index;
}

TEST_F(ScriptStringTest, ADamagedTableIsRefusedWithALineAndGivesNoTexts)
{
    const mission_images m = mission_of("regions 1\ntext A \"first\"\n");
    std::vector<uint8_t> past_end = m.strings;
    // The patched word lies behind the 4-byte count and 20 more bytes. It gets the image size, the
    // first position past the last byte.
    store_at(past_end, 4 + 20, static_cast<int32_t>(past_end.size()));
    std::vector<uint8_t> huge_count = m.strings;
    store_at(huge_count, 0, 0x7FFFFFFF);
    // Dropping one byte takes the terminator of the last text.
    std::vector<uint8_t> unterminated = truncated(m.strings, m.strings.size() - 1);
    for (const std::vector<uint8_t>* image : {&past_end, &huge_count, &unterminated}) {
        const test_support::CapturedDebugLog log(1);
        script_strings_load_image(*image, "T.DAT");
        EXPECT_EQ(mission_string_count, 0);
        EXPECT_STREQ(script_string(1), "");
        EXPECT_NE(log.text().find("Mission file T.DAT refused"), std::string::npos);
    }
}

TEST(MissionStringTest, ALengthZeroStringTakesThreeBytesAndGivesNull)
{
    // Length word 0, then one byte in the terminator's place whose value does not matter; next
    // length 3, "abc" and its zero; last a single 9, too little for another length word.
    const uint8_t bytes[] = {0, 0, 'x', 3, 0, 'a', 'b', 'c', 0, 9};
    table_cursor in(bytes);
    EXPECT_EQ(script_read_string(in), nullptr);
    EXPECT_EQ(in.pos, bytes + 3);
    char* const text = script_read_string(in);
    EXPECT_STREQ(text, "abc");
    // The caller owns the text, which is allocated as an array.
    delete[] text;
    // Null again, as for the empty string; in.failed is what tells the two apart.
    EXPECT_EQ(script_read_string(in), nullptr);
    EXPECT_TRUE(in.failed) << "a length running past the image";
}

TEST(MissionBufferReadTest, CopiesWholeRecordsOrNothing)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    table_cursor in(bytes);
    uint8_t out[6] = {};
    EXPECT_EQ(buffer_read(out, 2, 2, in), 4u);
    EXPECT_EQ(out[3], 4);
    // Two bytes are left where four are asked for, so nothing is delivered and the cursor is
    // marked failed.
    EXPECT_EQ(buffer_read(out, 2, 2, in), 0u);
    EXPECT_TRUE(in.failed);
    // (2^63 - 1) x 4 does not fit in 64 bits and would wrap to 2^64 - 4. A new cursor is needed,
    // since the first one has already failed.
    table_cursor overflow(bytes);
    EXPECT_EQ(buffer_read(out, SIZE_MAX / 2, 4, overflow), 0u) << "a size x count past 64 bits";
}

// ---- Region objects ----

enum : int16_t { type_none, type_fighter, type_cruiser, type_classless };

class MissionObjectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        // The order matters: class references in the mission source count from 1 in this list, so
        // 4 is ESCORT and 5 is past the end.
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", type_fighter, {"OBJECT"}),
                      class_of("CRUISER", type_cruiser, {"OBJECT"}), class_of("ESCORT", 0, {"FIGHTER"})});
        object_type_source fighter = test_support::object_type("FIGHTER.3D", 22);
        fighter.def.shield_max = 300;
        fighter.def.hull_max = 200;
        // Types are found by position, matching the enum above; ROCK.3D is type 3, which none of
        // the classes names.
        kit_.types({test_support::object_type("NONE.3D", 0), fighter, test_support::object_type("CRUISER.3D", 23),
                    test_support::object_type("ROCK.3D", 1)});
        kit_.regions({"Sol", "Vega"});
        sol_ = kit_.region_named("Sol");
    }

    void TearDown() override
    {
        // Objects point at their scripts, so the objects are freed first.
        test_support::free_region_objects(sol_);
        mission_scripts_free();
    }

    std::vector<dynamic*> objects() const
    {
        std::vector<dynamic*> list;
        for (dynamic* o = sol_->objects; o != nullptr; o = o->next)
            list.push_back(o);
        return list;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
};

// The first record sets the optional fields and carries a script; the second leaves them at their
// defaults. Three region slots are written, and Sol's, slot 1, holds both records.
const char* const two_objects = R"(regions 3
object 2049 region=1 type=1 class=4 shield=50 hull=-100 levels=1,2,3,4 race=5 side=6
texts "MODEL.3D" "PILOT.BMP" "Hawk" "c" ""
  section 0
  on_start
    nop
end
object 2050 region=1 type=2
texts "" "" "" "" ""
end
)";

TEST_F(MissionObjectsTest, ARecordBecomesALiveObjectWithItsFieldsScriptAndTexts)
{
    const mission_images m = mission_of(two_objects);
    ASSERT_EQ(mission_objects_load_image(m.mission, "T.MIS", *sol_), 2);
    const std::vector<dynamic*> list = objects();
    ASSERT_EQ(list.size(), 2u);
    const dynamic& hawk = *list[0];
    EXPECT_NE(hawk.flags & DYN_FLAG_LIVE, 0u);
    EXPECT_EQ(hawk.script_id, 2049);
    EXPECT_EQ(hawk.script_id2, 0);
    EXPECT_EQ(hawk.objdef_index, type_fighter);
    EXPECT_STREQ(hawk.class_ref->name, "ESCORT") << "class reference 4 is the fourth class";
    EXPECT_EQ(hawk.shield, 150) << "50 % of 300";
    // -100 % of 200 gives -200; read as an unsigned byte it would be 156 %, or 312.
    EXPECT_EQ(hawk.hull, -200) << "the percentages are signed bytes";
    EXPECT_EQ(hawk.level_a, 1);
    EXPECT_EQ(hawk.level_b, 2);
    EXPECT_EQ(hawk.health, 3);
    EXPECT_EQ(hawk.level_c, 4);
    EXPECT_EQ(hawk.race, 5);
    EXPECT_EQ(hawk.side, 6);
    EXPECT_EQ(hawk.ai_flags, 0);
    EXPECT_STREQ(hawk.model_name, "MODEL.3D");
    EXPECT_STREQ(hawk.pilot_name, "PILOT.BMP");
    EXPECT_STREQ(hawk.label_name, "Hawk");
    EXPECT_STREQ(hawk.name_c, "c");
    EXPECT_EQ(hawk.name_d, nullptr) << "an empty mission string is no text";
    // The 9 bytes do not include the end marker, which sits at script[9], so the buffer needs
    // script_size + 1 bytes.
    ASSERT_EQ(hawk.script_size, 9);
    EXPECT_EQ(hawk.script[0], SCRIPT_SECTION);
    EXPECT_EQ(hawk.script[hawk.script_size], SCRIPT_END);
    EXPECT_EQ(hawk.region, sol_);

    const dynamic& plain = *list[1];
    EXPECT_STREQ(plain.class_ref->name, "CRUISER") << "class reference 0 keeps the type's class";
    EXPECT_EQ(plain.script_size, 0);
    // Without a script there is still a buffer with the end marker, so a loaded object's script
    // can be read without a null test.
    ASSERT_NE(plain.script, nullptr);
    EXPECT_EQ(plain.script[0], SCRIPT_END);
}

TEST_F(MissionObjectsTest, LoadingTwiceSkipsTheIdsTheRegionHolds)
{
    const mission_images m = mission_of(two_objects);
    ASSERT_EQ(mission_objects_load_image(m.mission, "T.MIS", *sol_), 2);
    // Both ids are already in the region, so nothing is created; a refusal would give -1.
    EXPECT_EQ(mission_objects_load_image(m.mission, "T.MIS", *sol_), 0);
    EXPECT_EQ(objects().size(), 2u);
    EXPECT_TRUE(region_has_script_id(*sol_, 2050));
    // 2050 + 65536 = 67586 has the same low 16 bits as 2050.
    EXPECT_TRUE(region_has_script_id(*sol_, 2050 + 0x10000)) << "compared as 16-bit values";
    EXPECT_FALSE(region_has_script_id(*sol_, 2051));
}

TEST_F(MissionObjectsTest, ARegionWhoseSlotIsZeroGetsNothing)
{
    const mission_images m = mission_of(two_objects);
    region* const vega = kit_.region_named("Vega");
    const test_support::CapturedDebugLog log(1);
    // Vega is region 2, whose slot was written but holds no section: 0 objects and no log line,
    // not a refusal.
    EXPECT_EQ(mission_objects_load_image(m.mission, "T.MIS", *vega), 0);
    EXPECT_EQ(vega->objects, nullptr);
    EXPECT_EQ(log.text(), "");
}

// One object in Sol whose script is `bytes` nop instructions.
std::string long_script_source(int bytes)
{
    std::string source = "regions 2\nobject 2049 region=1 type=1\n";
    for (int i = 0; i < bytes; ++i)
        source += "nop\n";
    return source + "end\n";
}

TEST_F(MissionObjectsTest, TheLongestScriptAnObjectHoldsIsTaken)
{
    const mission_images m = mission_of(long_script_source(32767));
    ASSERT_EQ(mission_objects_load_image(m.mission, "T.MIS", *sol_), 1);
    EXPECT_EQ(sol_->objects->script_size, 32767);
}

TEST_F(MissionObjectsTest, ADamagedSectionIsRefusedWholeAndCreatesNothing)
{
    const mission_images good = mission_of(two_objects);
    // The slots start at byte 12, behind the three section offsets, with 4 bytes per region: Sol,
    // region 1, has its slot at 16.
    const int32_t section = load_i32(good.mission.data() + 12 + 4);
    // Sol's slot is bytes 16 to 19, so cutting at 14 removes it. The first byte of the section is
    // its record count: 9 is claimed where 2 follow. Type 3 has no class, 900 is past the four
    // types, and class 5 is past the four classes.
    const struct {
        const char* what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"offset past the end", [&] { auto i = good.mission; store_at(i, 16, 1 << 30); return i; }()},
        {"negative offset", [&] { auto i = good.mission; store_at(i, 16, -8); return i; }()},
        {"record cut short", truncated(good.mission, static_cast<size_t>(section) + 40)},
        {"count past the records", [&] { auto i = good.mission; i[static_cast<size_t>(section)] = 9; return i; }()},
        {"offset table cut before the slot", truncated(good.mission, 14)},
        {"type without a class", mission_of("regions 2\nobject 2049 region=1 type=3\nend\n").mission},
        {"type past the table", mission_of("regions 2\nobject 2049 region=1 type=900\nend\n").mission},
        {"class past the registry", mission_of("regions 2\nobject 2049 region=1 type=1 class=5\nend\n").mission},
        {"script longer than 32767 bytes", mission_of(long_script_source(32768)).mission},
    };
    for (const auto& c : cases) {
        const test_support::CapturedDebugLog log(1);
        EXPECT_EQ(mission_objects_load_image(c.image, "T.MIS", *sol_), -1) << c.what;
        // Whole records can come before the damage, as with the count of 9. They must not show up
        // either.
        EXPECT_EQ(sol_->objects, nullptr) << c.what;
        EXPECT_NE(log.text().find("Mission file T.MIS refused"), std::string::npos) << c.what;
    }
}

TEST_F(MissionObjectsTest, ARegionTheMissionHasNoSlotForGetsNothingAndNoRefusal)
{
    // Written for nulspace alone: Sol's slot would be the first bytes of the sections.
    const mission_images m = mission_of("regions 1\nobject 2049 region=0 type=1\nend\n");
    const test_support::CapturedDebugLog log(1);
    EXPECT_EQ(mission_objects_load_image(m.mission, "T.MIS", *sol_), 0);
    EXPECT_EQ(sol_->objects, nullptr);
    EXPECT_EQ(log.text().find("refused"), std::string::npos) << log.text();
}

TEST_F(MissionObjectsTest, EachObjectIsLoggedAtLevelOne)
{
    const mission_images m = mission_of(two_objects);
    const test_support::CapturedDebugLog log(1);
    mission_objects_load_image(m.mission, "T.MIS", *sol_);
    EXPECT_NE(log.text().find("Mission object 2049"), std::string::npos);
    EXPECT_NE(log.text().find("loaded in Sol"), std::string::npos);
}

TEST_F(MissionObjectsTest, AnObjectWhoseModelFileIsMissingIsRefusedWithALine)
{
    const mission_images m = mission_of(two_objects);
    // Captured at level 0, so the refusal line must be written even without raised logging.
    const test_support::CapturedDebugLog log(0);
    // The preload read the folder and found the cruiser's model only.
    dvModel* const cruiser = new dvModel;
    cruiser->name = "CRUISER";
    model_registry.push_back(cruiser);
    // Says the registry is complete, so a model not found in it counts as missing.
    models_preloaded = true;
    const int created = mission_objects_load_image(m.mission, "T.MIS", *sol_);
    // The globals are put back before the checks, so a failed assertion cannot affect later tests,
    // and the registry is emptied before its model is deleted.
    models_preloaded = false;
    model_registry.clear();
    delete cruiser;
    EXPECT_EQ(created, 1);
    const std::vector<dynamic*> list = objects();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->script_id, 2050) << "the cruiser's model is there";
    EXPECT_NE(log.text().find("Mission object 2049 refused: model FIGHTER.3D missing"), std::string::npos) << log.text();
}

// ---- Wing generators, debris and signals ----

class MissionDebrisTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (int r = 0; r < 2; ++r) {
            // Generators are released with std::free and debris with delete[], so the loader's
            // allocations have to match each kind.
            std::free(world_.area(r).generators);
            // Cleared because a test also calls TearDown between its cases, and the same block
            // must not be freed twice.
            world_.area(r).generators = nullptr;
        }
        for (int i = 1; i <= 6; ++i) {
            delete[] world_.item(i).debris;
            world_.item(i).debris = nullptr;
        }
        events_free(&minute_events);
    }

    std::vector<const event*> queued() const
    {
        std::vector<const event*> list;
        for (const event* e = minute_events; e != nullptr; e = e->next)
            list.push_back(e);
        return list;
    }

    test_support::ScriptWorld world_;
};

// The signals are out of due order, and their periods are absent, nonzero and 0. Region 0 has an
// empty generator block.
const char* const world_setup = R"(regions 2
generators region=1
wing interval=60 word=7 chance=30000 race=2 caste=3 class=12 bytes=4,5,6 mask=3 extra=1000
wing interval=90
end
generators region=0
end
debris item=5 region=1
entry 100000 2 3 4 5
end
signal key=1 due=30
signal key=2 due=60 period=30
signal key=1 due=45 period=0
)";

TEST_F(MissionDebrisTest, GeneratorsDebrisAndSignalsAreTakenInFileOrder)
{
    const mission_images m = mission_of(world_setup);
    ASSERT_TRUE(mission_debris_load_image(m.mission, "T.MIS"));
    const region& vega = world_.area(1);
    ASSERT_EQ(vega.generator_count, 2);
    const wing_generator& g = vega.generators[0];
    EXPECT_EQ(g.interval, 60);
    EXPECT_EQ(g.unused_word, 7);
    EXPECT_EQ(g.chance, 30000);
    EXPECT_EQ(g.region, 1) << "each record gets its block's region";
    EXPECT_EQ(g.race_code, 2);
    EXPECT_EQ(g.caste_code, 3);
    EXPECT_EQ(g.object_class, 12);
    EXPECT_EQ(g.unused_bytes[0], 4);
    EXPECT_EQ(g.unused_bytes[2], 6);
    EXPECT_EQ(g.extra_mask, 3);
    EXPECT_EQ(g.extra_chance, 1000);
    EXPECT_EQ(vega.generators[1].interval, 90);
    EXPECT_EQ(world_.area(0).generator_count, 0);
    EXPECT_EQ(world_.area(0).generators, nullptr);

    const region_item& field = world_.item(5);
    ASSERT_EQ(field.debris_count, 1);
    EXPECT_EQ(field.debris[0].first, 100000);
    EXPECT_EQ(field.debris[0].second, 2);
    EXPECT_EQ(field.debris[0].third, 3);
    EXPECT_EQ(field.debris[0].fourth, 4);
    EXPECT_EQ(field.debris[0].fifth, 5);

    // Period 0 fires once; any other period repeats.
    const std::vector<const event*> events = queued();
    // The queue is ordered by due time: the file gives 30, 60, 45 and the list holds 30, 45, 60.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->key, 1);
    EXPECT_EQ(events[0]->kind, EVENT_ONE_OFF);
    EXPECT_EQ(events[0]->due, 30);
    EXPECT_EQ(events[1]->kind, EVENT_ONE_OFF);
    EXPECT_EQ(events[1]->due, 45);
    EXPECT_EQ(events[2]->key, 2);
    EXPECT_EQ(events[2]->kind, EVENT_CYCLIC);
    EXPECT_EQ(events[2]->value, 30);
}

TEST_F(MissionDebrisTest, ALevelTwoLogListsEveryBlockAndEntry)
{
    const mission_images m = mission_of(world_setup);
    world_.item(5).name = "Field";
    const test_support::CapturedDebugLog log(2);
    ASSERT_TRUE(mission_debris_load_image(m.mission, "T.MIS"));
    // The block line ends in the item's name. The entry line starts with region and item, then
    // gives the fifth value before the second, third and fourth, and the first, 100000, last.
    EXPECT_NE(log.text().find("Reading Debris Field Info\nDebris 1,5,1,Field\nDebris 1,5,5,2,3,4,100000\n"),
              std::string::npos)
        << log.text();
}

TEST_F(MissionDebrisTest, ADebrisListStartingBelowZeroHoldsNoBlocks)
{
    const mission_images m = mission_of("regions 2\n");
    ASSERT_TRUE(mission_debris_load_image(m.mission, "T.MIS"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(world_.item(i).debris, nullptr);
    EXPECT_EQ(minute_events, nullptr);
}

TEST_F(MissionDebrisTest, OutOfRangeIndexesAndShortSectionsAreRefused)
{
    const mission_images good = mission_of(world_setup);
    // The word at byte 4 is the offset of the signal section; the one at 0 belongs to generators
    // and debris.
    const int32_t signals = load_i32(good.mission.data() + 4);
    // The generator and debris section and the signal section are each taken or refused whole.
    const struct {
        const char* what;
        std::vector<uint8_t> image;
        // Whether generators and debris are both there after the load. In the case of the item
        // from another region a good generator block comes first and is dropped with the rest.
        bool debris_taken;
        bool signals_taken;
    } cases[] = {
        {"generators of region 2 of 2", mission_of("regions 2\ngenerators region=2\nwing\nend\nsignal key=1\n").mission,
         false, true},
        {"debris of an item of another region",
         mission_of("regions 2\ngenerators region=1\nwing\nend\ndebris item=2 region=1\nend\n").mission, false, false},
        {"debris of item 7 of 6", mission_of("regions 2\ndebris item=7 region=1\nend\n").mission, false, false},
        {"debris of region 9", mission_of("regions 2\ndebris item=5 region=9\nend\n").mission, false, false},
        {"signals cut short", truncated(good.mission, static_cast<size_t>(signals) + 6), true, false},
        {"section offsets past the end",
         [&] { auto i = good.mission; store_at(i, 0, 1 << 30); store_at(i, 4, -1); return i; }(), false, false},
    };
    for (const auto& c : cases) {
        const test_support::CapturedDebugLog log(1);
        EXPECT_FALSE(mission_debris_load_image(c.image, "T.MIS")) << c.what;
        EXPECT_EQ(world_.area(1).generator_count != 0, c.debris_taken) << c.what;
        EXPECT_EQ(world_.item(5).debris != nullptr, c.debris_taken) << c.what;
        EXPECT_EQ(minute_events != nullptr, c.signals_taken) << c.what;
        EXPECT_NE(log.text().find("refused"), std::string::npos) << c.what;
        // Releases what a partly taken file left, so that the next case starts empty.
        TearDown();
        // TearDown clears the pointer but not the count, which would otherwise pass for generators
        // taken in the next case.
        world_.area(1).generator_count = 0;
    }
}

// ---- Campaign steps ----

class MissionCampaignTest : public testing::Test {
protected:
    void TearDown() override { script_campaign_free(); }
};

TEST_F(MissionCampaignTest, StepsAreReadWithTheirLogEntriesAndTheFirstIsCurrent)
{
    const mission_images m = mission_of(R"(regions 1
text A "a"
text B "b"
step id=7 region=2 signals=1,2,3,4 minutes=10,20,30 log=@A,@B
step id=8 region=0
)");
    // Set to nonzero values so the zeros checked below prove that the load resets the progress.
    campaign_state = 3;
    campaign_step_due = 99;
    ASSERT_TRUE(mission_campaign_load_image(m.mission, "T.MIS"));
    ASSERT_EQ(campaign_step_count, 2);
    ASSERT_EQ(current_campaign_step(), &campaign_steps[0]);
    const CampaignStep& first = campaign_steps[0];
    EXPECT_EQ(first.id, 7);
    EXPECT_EQ(first.region, 2);
    EXPECT_EQ(first.start_signal, 1);
    EXPECT_EQ(first.arrival_signal, 2);
    EXPECT_EQ(first.third_signal, 3);
    EXPECT_EQ(first.repeat_signal, 4);
    EXPECT_EQ(first.stage_minutes[2], 30);
    // @A and @B turn into string-table indexes, which start at 1 because entry 0 is the empty
    // text.
    EXPECT_EQ(first.log_entries, (std::vector<uint16_t>{1, 2}));
    EXPECT_TRUE(campaign_steps[1].log_entries.empty()) << "a step with no log entries";
    EXPECT_EQ(campaign_state, 0);
    EXPECT_EQ(campaign_step_due, 0);
}

TEST_F(MissionCampaignTest, NoStepsLeavesNoCurrentStep)
{
    // A mission without steps is valid, so this succeeds; the current step is then null and
    // callers have to expect that.
    ASSERT_TRUE(mission_campaign_load_image(mission_of("regions 1\n").mission, "T.MIS"));
    EXPECT_EQ(campaign_step_count, 0);
    EXPECT_EQ(current_campaign_step(), nullptr);
}

TEST_F(MissionCampaignTest, CountsPastTheFileAreRefused)
{
    const mission_images good = mission_of("regions 1\ntext A \"a\"\nstep id=7 log=@A\n");
    // The word at byte 8 is the offset of the step section, which opens with the 4-byte step
    // count.
    const int32_t steps = load_i32(good.mission.data() + 8);
    // Byte 40 of the section holds the log-entry count of the first step. The log entries come
    // last in the file, so dropping one byte is enough to cut them.
    const struct {
        const char* what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"step count", [&] { auto i = good.mission; store_at(i, static_cast<size_t>(steps), 0x10000000); return i; }()},
        {"negative step count", [&] { auto i = good.mission; store_at(i, static_cast<size_t>(steps), -1); return i; }()},
        {"log-entry count", [&] { auto i = good.mission; store_at(i, static_cast<size_t>(steps) + 40, 0x7FFFFFFF); return i; }()},
        {"log entries cut short", truncated(good.mission, good.mission.size() - 1)},
    };
    for (const auto& c : cases) {
        const test_support::CapturedDebugLog log(1);
        EXPECT_FALSE(mission_campaign_load_image(c.image, "T.MIS")) << c.what;
        EXPECT_EQ(campaign_step_count, 0) << c.what;
        EXPECT_TRUE(campaign_steps.empty()) << c.what;
        EXPECT_NE(log.text().find("refused"), std::string::npos) << c.what;
    }
}

}  // namespace
