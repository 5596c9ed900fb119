/*
 * Checks the stored byte form of each crew class: its size, the place of its fields and what
 * happens when it is read back. People are made through a table of factories, filled with telling
 * values, saved to a string stream and compared byte by byte or loaded into a second object. A
 * record begins with the fields of the most derived class and ends with a base record shared by
 * all. Changing a field's width or order therefore breaks the sizes or offsets expected here, just
 * as it would break saved games.
 */
#include "ship/person_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "ship/crew_classes.h"

namespace {

using PersonFactory = std::unique_ptr<PERSON_CLASS> (*)();

// Being a function template, each instance converts to the plain function pointer in the table,
// and the returned pointer converts to one to the base class.
template <class P>
std::unique_ptr<PERSON_CLASS> make_person()
{
    return std::make_unique<P>();
}

struct ClassCase {
    const char* name;
    PersonFactory make;
    size_t size;
    size_t base_at;  // where the base record starts
};

// Each size is 952 bytes of base record plus the offset where it starts. Officers put 2 bytes
// before it, pilots 9 more for 11 in all, marines 2 and guests 20. A row with the pilot values,
// such as ALTER_EGO, stores the pilot fields too.
const ClassCase person_classes[] = {
    {"ALTER_EGO", make_person<ALTER_EGO_CLASS>, 963, 11},
    {"CHIEF_ENGINEER", make_person<CHIEF_ENGINEER_CLASS>, 954, 2},
    {"FLIGHT_OFFICER", make_person<FLIGHT_OFFICER_CLASS>, 954, 2},
    {"COMMS_OFFICER", make_person<COMMS_OFFICER_CLASS>, 954, 2},
    {"NAVIGATIONS_OFFICER", make_person<NAVIGATIONS_OFFICER_CLASS>, 954, 2},
    {"COMBAT_OFFICER", make_person<COMBAT_OFFICER_CLASS>, 954, 2},
    {"MEDICAL_OFFICER", make_person<MEDICAL_OFFICER_CLASS>, 954, 2},
    {"RESEARCH_ENGINEER", make_person<RESEARCH_ENGINEER_CLASS>, 954, 2},
    {"TACTICAL_OFFICER", make_person<TACTICAL_OFFICER_CLASS>, 954, 2},
    {"EMPTY_OFFICER", make_person<EMPTY_OFFICER_CLASS>, 954, 2},
    {"SCORPION", make_person<SCORPION_CLASS>, 963, 11},
    {"NIGHTWING", make_person<NIGHTWING_CLASS>, 963, 11},
    {"HELLRAISER", make_person<HELLRAISER_CLASS>, 963, 11},
    {"ROAMER", make_person<ROAMER_CLASS>, 963, 11},
    {"LACE", make_person<LACE_CLASS>, 963, 11},
    {"ROGUE", make_person<ROGUE_CLASS>, 963, 11},
    {"SHADOW", make_person<SHADOW_CLASS>, 963, 11},
    {"STARFIRE", make_person<STARFIRE_CLASS>, 963, 11},
    {"EMPTY_PILOT", make_person<EMPTY_PILOT_CLASS>, 963, 11},
    {"SYSTEM_ENGINEER", make_person<SYSTEM_ENGINEER_CLASS>, 952, 0},
    {"EMPTY_SYSTEM_ENGINEER", make_person<EMPTY_SYSTEM_ENGINEER_CLASS>, 952, 0},
    {"FLIGHT_ENGINEER", make_person<FLIGHT_ENGINEER_CLASS>, 952, 0},
    {"EMPTY_FLIGHT_ENGINEER", make_person<EMPTY_FLIGHT_ENGINEER_CLASS>, 952, 0},
    {"MEDIC", make_person<MEDIC_CLASS>, 952, 0},
    {"EMPTY_MEDIC", make_person<EMPTY_MEDIC_CLASS>, 952, 0},
    {"MARINE1", make_person<MARINE1_CLASS>, 954, 2},
    {"MARINE2", make_person<MARINE2_CLASS>, 954, 2},
    {"MARINE3", make_person<MARINE3_CLASS>, 954, 2},
    {"MARINE4", make_person<MARINE4_CLASS>, 954, 2},
    {"MARINE5", make_person<MARINE5_CLASS>, 954, 2},
    {"MARINE6", make_person<MARINE6_CLASS>, 954, 2},
    {"MARINE7", make_person<MARINE7_CLASS>, 954, 2},
    {"EMPTY_MARINE", make_person<EMPTY_MARINE_CLASS>, 954, 2},
    {"GUEST", make_person<GUEST_CLASS>, 972, 20},
    {"EMPTY_GUEST", make_person<EMPTY_GUEST_CLASS>, 972, 20},
    {"PRISONER", make_person<PRISONER_CLASS>, 952, 0},
    {"EMPTY_PRISONER", make_person<EMPTY_PRISONER_CLASS>, 952, 0},
    {"INTRUDER", make_person<INTRUDER_CLASS>, 952, 0},
};

// Every stored field set to a value of its own, so that a field stored in the wrong place or
// width shows in the image.
void fill_distinctly(PERSON_CLASS& p)
{
    // Some values are chosen for their range: 200 does not fit a signed byte, 60000 does not fit a
    // signed 16-bit field, and the negative ones show a lost sign.
    p.skill = 77;
    p.gagged = 1;
    p.locationId = 12;
    p.destinationId = 34;
    p.olderAssignment = 5;
    p.previousAssignment = 6;
    p.assignment = ASSIGN_ON_STATION;
    p.flags = PERSON_ACTIVE | PERSON_RADIATED;
    p.mission = 3;
    p.missionTarget = 1234;
    p.health = -5;
    p.ailment = 42;
    p.vitality = 200;
    p.strain = 201;
    p.hunger = 60000;
    p.experience = -7;
    p.personId = 88;
    for (int i = 0; i < item_def_count; ++i)
        p.inventory[i] = static_cast<int16_t>(i * 3 - 500);
    // The casts are tried one after another and do not exclude each other. A pilot is also an
    // officer, so both blocks run for it.
    if (auto* officer = dynamic_cast<OFFICER_CLASS*>(&p)) {
        officer->baseSkill = 61;
        officer->spare = 62;
    }
    if (auto* pilot = dynamic_cast<PILOT_CLASS*>(&p)) {
        pilot->ratingDF = 71;
        pilot->ratingBA = 72;
        pilot->sorties = -300;
        pilot->kills = 999;
        pilot->baseDF = 73;
        pilot->baseBA = 74;
        pilot->pilotSpare = 75;
    }
    if (auto* marine = dynamic_cast<MARINE_CLASS*>(&p)) {
        marine->prepCountdown = -1;
        marine->rations = 3;
    }
    // The name has twelve characters, so its terminator lies at offset 12, which the offset test
    // checks.
    if (auto* guest = dynamic_cast<GUEST_CLASS*>(&p))
        std::strcpy(guest->name, "Lady Okonkwo");
}

std::string stored_image(const PERSON_CLASS& p)
{
    std::ostringstream out;
    p.save(out);
    return out.str();
}

TEST(PersonCodecTest, EveryClassRoundTripsAtItsSize)
{
    for (const ClassCase& c : person_classes) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<PERSON_CLASS> original = c.make();
        fill_distinctly(*original);
        const std::string image = stored_image(*original);
        // This has to stop the test on a mismatch, because the lines below index into the image at
        // fixed offsets.
        ASSERT_EQ(image.size(), c.size);
        // The base record's anchors: health at 18, the person id at 26, the inventory at 28.
        EXPECT_EQ(static_cast<int8_t>(image[c.base_at + 18]), -5);
        EXPECT_EQ(static_cast<uint8_t>(image[c.base_at + 26]), 88);
        // Item 0 holds 0 * 3 - 500 = -500, which is 0xFE0C in 16 bits. The first byte must be
        // 0x0C, so the low byte is stored first.
        EXPECT_EQ(static_cast<uint8_t>(image[c.base_at + 28]), static_cast<uint8_t>(-500 & 0xFF));

        // The copy starts as a new person and is compared by its own image, which covers every
        // stored field at once. A field missing from both save and load would not show here; the
        // fixed sizes and offsets guard against that.
        const std::unique_ptr<PERSON_CLASS> copy = c.make();
        std::istringstream in(image);
        copy->load(in);
        EXPECT_EQ(stored_image(*copy), image);
        EXPECT_EQ(copy->hunger, 60000);
    }
}

TEST(PersonCodecTest, TheDerivedFieldsComeAheadOfTheBaseRecord)
{
    struct Case {
        PersonFactory make;
        size_t at;
        uint8_t value;
    };
    // The ROGUE rows walk through a pilot's record: nine pilot bytes, two officer bytes, then the
    // base at 11. Sorties of -300 are 0xFED4, so 0xD4 stands at offset 2 and 0xFE at 3.
    const Case cases[] = {
        {make_person<ROGUE_CLASS>, 0, 71},        // ratingDF
        {make_person<ROGUE_CLASS>, 2, 0xD4},      // sorties -300, low byte
        {make_person<ROGUE_CLASS>, 3, 0xFE},
        {make_person<ROGUE_CLASS>, 8, 75},        // the pilot's spare byte
        {make_person<ROGUE_CLASS>, 9, 61},        // then the officer part: baseSkill
        {make_person<ROGUE_CLASS>, 11, 77},       // then the base record: skill
        {make_person<MEDIC_CLASS>, 0, 77},
        {make_person<MARINE3_CLASS>, 0, 0xFF},    // prepCountdown -1
        {make_person<MARINE3_CLASS>, 1, 3},       // rations
        {make_person<EMPTY_GUEST_CLASS>, 0, 'L'}, // the name
        {make_person<EMPTY_GUEST_CLASS>, 12, 0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<PERSON_CLASS> p = c.make();
        fill_distinctly(*p);
        EXPECT_EQ(static_cast<uint8_t>(stored_image(*p)[c.at]), c.value) << c.at;
    }
}

TEST(PersonCodecTest, TheTablesCoverTheirRecordsWithoutGaps)
{
    const SCORPION_CLASS pilot;
    const MARINE1_CLASS marine;
    const GUEST_CLASS guest;
    // The cast chooses which part is checked, since each class level has a table for its own
    // fields. The result -1 means that no gap was found; the guest without a cast is checked
    // against the guest table.
    EXPECT_EQ(record_image::layout_error(static_cast<const PERSON_CLASS&>(guest)), -1);
    EXPECT_EQ(record_image::layout_error(static_cast<const OFFICER_CLASS&>(pilot)), -1);
    EXPECT_EQ(record_image::layout_error(static_cast<const PILOT_CLASS&>(pilot)), -1);
    EXPECT_EQ(record_image::layout_error(static_cast<const MARINE_CLASS&>(marine)), -1);
    EXPECT_EQ(record_image::layout_error(guest), -1);
}

TEST(PersonCodecTest, AStoredGuestNameReadsBackTerminated)
{
    GUEST_CLASS guest;
    std::string image = stored_image(guest);
    // Fills the whole name field and leaves no terminator. Loading must then end the string in its
    // last byte, at the cost of one character, or strlen would run past the field.
    std::memset(image.data(), 'x', guest_name_size);
    std::istringstream in(image);
    guest.load(in);
    EXPECT_EQ(std::strlen(guest.name), static_cast<size_t>(guest_name_size - 1));
}

TEST(PersonCodecTest, AShortRecordLeavesThePersonAsHeWas)
{
    MEDIC_CLASS medic;
    medic.init(60, false);
    std::string image = stored_image(medic);
    // One byte is missing from the end, so 951 of the 952 bytes are there and the fields before
    // the cut could still be read.
    image.resize(image.size() - 1);
    MEDIC_CLASS other;
    other.init(61, false);
    std::istringstream in(image);
    other.load(in);
    EXPECT_TRUE(in.fail());
    // The id lies well before the cut, so keeping 61 and not taking 60 shows that load changes no
    // such field until the whole record has arrived.
    EXPECT_EQ(other.personId, 61);
}

}  // namespace
