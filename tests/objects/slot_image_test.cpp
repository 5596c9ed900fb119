/*
 * Checks the conversion of a craft slot to a byte image of fixed size and back. Tests set fields
 * in the slots, encode them, read the bytes at literal offsets and decode the image into a
 * different slot, where encoding again must give the same bytes. The literal offsets pin the
 * layout, so moving or resizing a field breaks them even when the round trip still works. Pointers
 * cannot be stored as they are, so they pass through a rule object that turns them into 32-bit
 * values and back.
 */
#include "objects/slot_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

#include "objects/craft_slots.h"
#include "support/object_kit.h"

namespace {

using slot_image = std::array<uint8_t, craft_slot_image_size>;

// Assembles the value with the lowest byte first, whatever the byte order of the machine: bytes 34
// 12 in hex read as 0x1234. The width may be at most 4, since the result has 32 bits.
uint32_t word_at(const slot_image& image, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(image[at + i]) << (8 * i);
    return value;
}

float float_at(const slot_image& image, size_t at)
{
    const uint32_t bits = word_at(image, at, 4);
    float value;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules; a cast
    // would convert the number instead.
    std::memcpy(&value, &bits, 4);
    return value;
}

double double_at(const slot_image& image, size_t at)
{
    // The low half comes first in the image. The high half is widened before the shift, because
    // shifting a 32-bit value by 32 is undefined.
    const uint64_t bits = word_at(image, at, 4) | static_cast<uint64_t>(word_at(image, at + 4, 4)) << 32;
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

class SlotImageTest : public ::testing::Test {
protected:
    void SetUp() override { kit_.craft_slots(); }

    static slot_image encode(const craft_slot& slot, const slot_pointer_rule& rule = default_slot_pointer_rule())
    {
        // Zero filling gives any byte the encoder might leave alone a fixed value, so two images
        // can be compared as a whole.
        slot_image image{};
        craft_slot_encode(slot, image, rule);
        return image;
    }

    test_support::ObjectKit kit_;
};

TEST(SlotImageLayoutTest, EveryFieldFollowsTheOneBeforeAndTheImageEndsAt5131)
{
    // A result of -1 means that no field is out of place.
    EXPECT_EQ(craft_slot_image_layout_error(), -1);
}

TEST_F(SlotImageTest, ResetSlotRoundTripsToTheSameBytes)
{
    for (const int index : {0, 1, 17, 66}) {
        const slot_image first = encode(craft_slots[index]);
        // The image goes into a different slot, never back into its source, so bytes that decoding
        // failed to carry over would show up as a difference. Slot 0 needs another partner, hence
        // slot 2.
        craft_slot& other = craft_slots[index == 0 ? 2 : 0];
        craft_slot_decode(other, first);
        EXPECT_EQ(encode(other), first) << index;
    }
}

TEST_F(SlotImageTest, ChosenOffsetsOfAResetSlot)
{
    // As the world restart leaves them: reset after start-up has set the kind flags.
    static_cast<craft_control&>(craft_slots[0]).reset();
    static_cast<craft_control&>(craft_slots[16]).reset();
    const slot_image image = encode(craft_slots[0]);
    struct Case {
        size_t at;
        size_t width;
        uint32_t value;
    };
    // Offsets into arrays are written as start plus index times record size. Consumers take 20
    // bytes each from 4782 and probe slots 28 bytes each from 4295, so the level of consumer 2
    // lies at 4782 + 40 + 8 = 4830. Negative fields are expected as unsigned bit patterns, such as
    // 0xFFFF for a two-byte -1.
    const Case cases[] = {
        {4237, 4, 26},        // map_scale
        {4257, 4, 0x63FD},    // rtm_filter
        {5012, 4, 0xFFFFFFFF}, // hit_system -1
        {4645, 2, 0xFFFF},    // deploy_word -1
        {4647, 1, 1},         // weapons_armed of the command craft
        {4658, 1, 1},         // is_command_craft
        {4747, 2, 20},        // shield_setting
        {4735, 4, 10000},     // fuel
        {4719, 4, 29999},     // weapon_charge
        {4782 + 2 * 20 + 8, 4, 1000},  // consumer 2 level
        {4295 + 20, 4, 9999}, // probe slot 0 item
        {4295 + 9 * 28 + 20, 4, 9999},
        {342, 2, 0},          // slot number 0
        {4763, 4, 1},         // mtd states held: a non-null pointer slot
        {119, 4, 0},          // region: null
    };
    for (const Case& c : cases)
        EXPECT_EQ(word_at(image, c.at, c.width), c.value) << c.at;
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(image[4943 + i], 255) << i;
    EXPECT_EQ(float_at(image, 32), 1.0f);               // radius
    EXPECT_EQ(float_at(image, 54), 1.0f);               // orient rotation [0][0]
    EXPECT_EQ(float_at(image, 54 + 4), 0.0f);
    // Rotation elements are 4-byte floats, so the ninth and last one starts 32 bytes into the
    // frame.
    EXPECT_EQ(float_at(image, 4882 + 32), 1.0f);        // view_frame rotation [2][2]
    EXPECT_EQ(float_at(image, 1713 + 184), 45.0f);      // first mount's pitch_max
    EXPECT_EQ(float_at(image, 1713 + 8 + 16), 1.0f);    // its first offset's w

    // Slot 16 is a fighter, so its kind flags differ from those of the command craft although both
    // were reset in the same way.
    const slot_image fighter = encode(craft_slots[16]);
    EXPECT_EQ(word_at(fighter, 342, 2), 16u);
    EXPECT_EQ(fighter[4659], 1);                         // is_fighter
    EXPECT_EQ(fighter[4647], 1);                         // weapons_armed
    EXPECT_EQ(fighter[4254], 1);                         // mfd2_on
}

TEST_F(SlotImageTest, FieldsLandAtTheirOffsetsAndComeBack)
{
    craft_slot& slot = craft_slots[20];
    dynamic& d = slot;
    craft_control& cc = slot;
    // The values are chosen to differ from a reset slot and to be exact in binary, so the
    // comparisons below need no tolerance. Negative and high-bit values also show whether sign and
    // width survive.
    d.flags = 0xA0000001;
    vec3d_set(d.pos, 1.5, -2.25, 1e9);
    d.status = STATUS_DESTROYED;
    d.objdef_index = 300;
    d.speed = -3.5f;
    d.crew_index = -7;
    d.ident = 0x7FFFFFFF;
    d.map_offset = 12.25f;
    d.spin_phase[2] = -99;
    d.orbit_tilt[1] = 1234;
    d.reserved_q[53] = 0xAB;
    d.tires[7].present = 1;
    d.tires[7].degrees_per_unit = 2.5f;
    d.mounts[2][3].tag_kind = 3;
    d.mounts[1][0].offsets[5] = dvVector(1.0f, 2.0f, 3.0f);
    d.aim_point.z = -8.0;
    cc.manual_point_b.values[2] = 0.75f;
    cc.control_word_c = -1000;
    cc.mode_bytes_d[3] = 9;
    cc.probe_slots[9].launcher = 9;
    cc.consumers[4].request = 123456;
    cc.view_frame.changed = 1;
    cc.scratch[0] = 0x5A;

    const slot_image image = encode(slot);
    EXPECT_EQ(word_at(image, 4, 4), 0xA0000001u);
    EXPECT_EQ(double_at(image, 8), 1.5);
    EXPECT_EQ(double_at(image, 24), 1e9);
    EXPECT_EQ(image[117], 0x81);
    EXPECT_EQ(word_at(image, 115, 2), 300u);
    EXPECT_EQ(float_at(image, 226), -3.5f);
    // -7 in two bytes of two's complement is 0xFFF9.
    EXPECT_EQ(word_at(image, 344, 2), 0xFFF9u);
    EXPECT_EQ(word_at(image, 848, 4), 0x7FFFFFFFu);
    EXPECT_EQ(float_at(image, 948), 12.25f);
    EXPECT_EQ(word_at(image, 538, 4), static_cast<uint32_t>(-99));
    EXPECT_EQ(word_at(image, 544, 2), 1234u);
    EXPECT_EQ(image[1189], 0xAB);
    // A tire record takes 61 bytes and present is its last one, so tire 7 has it at 1190 + 427 +
    // 60 = 1677.
    EXPECT_EQ(image[1190 + 7 * 61 + 60], 1);
    EXPECT_EQ(float_at(image, 1190 + 7 * 61 + 52), 2.5f);
    // Mounts are stored row by row, four to a row, in records of 195 bytes. Mount [2][3] is
    // therefore record 2 * 4 + 3 = 11, and [1][0] below is record 4.
    EXPECT_EQ(word_at(image, 1713 + 11 * 195 + 191, 4), 3u);
    EXPECT_EQ(float_at(image, 1713 + 4 * 195 + 8 + 5 * 20 + 12), 3.0f);
    EXPECT_EQ(double_at(image, 1688 + 16), -8.0);
    EXPECT_EQ(float_at(image, 4089 + 32), 0.75f);
    EXPECT_EQ(word_at(image, 4231, 2), static_cast<uint16_t>(-1000));
    EXPECT_EQ(image[4286], 9);
    EXPECT_EQ(word_at(image, 4295 + 9 * 28 + 24, 4), 9u);
    EXPECT_EQ(word_at(image, 4782 + 4 * 20, 4), 123456u);
    EXPECT_EQ(image[4882 + 60], 1);
    EXPECT_EQ(image[5031], 0x5A);

    craft_slot& copy = craft_slots[21];
    craft_slot_decode(copy, image);
    EXPECT_EQ(static_cast<dynamic&>(copy).pos.z, 1e9);
    EXPECT_EQ(static_cast<dynamic&>(copy).status, STATUS_DESTROYED);
    EXPECT_EQ(static_cast<dynamic&>(copy).crew_index, -7);
    EXPECT_EQ(static_cast<dynamic&>(copy).mounts[1][0].offsets[5].z, 3.0f);
    EXPECT_EQ(static_cast<craft_control&>(copy).control_word_c, -1000);
    // Comparing whole images also covers the fields that are not read back one by one above.
    EXPECT_EQ(encode(copy), image);
}

TEST_F(SlotImageTest, LoadingKeepsTheSlotsOwnMtdStates)
{
    craft_slot& saved = craft_slots[0];
    slot_image image = encode(saved);
    // Plants the foreign value 0xBEEF, low byte first, where the image holds 1 for a non-null
    // pointer. If decoding used it, the target would end up with an invalid address.
    image[4763] = 0xEF;
    image[4764] = 0xBE;
    craft_slot& target = craft_slots[3];
    lock_record* const own = static_cast<craft_control&>(target).mtd_states;
    craft_slot_decode(target, image);
    EXPECT_EQ(static_cast<craft_control&>(target).mtd_states, own);
}

// A rule that names the objects it writes and finds them again, as a save file can.
class NamingRule : public slot_pointer_rule {
public:
    explicit NamingRule(dynamic* known) : known_(known) {}

    uint32_t store(size_t offset, const void* pointer) const override
    {
        stored_[offset] = pointer;
        // 7 is just a token for the known object. Any other pointer becomes 0, which load turns
        // back into null, so unknown references are dropped and not kept dangling.
        return pointer == known_ ? 7 : 0;
    }

    void* load(size_t offset, uint32_t stored) const override
    {
        loaded_[offset] = stored;
        return stored == 7 ? known_ : nullptr;
    }

    dynamic* known_;
    // Both maps are mutable because store and load are const in the base class, yet the test needs
    // a record of the offsets they were called with.
    mutable std::map<size_t, const void*> stored_;
    mutable std::map<size_t, uint32_t> loaded_;
};

TEST_F(SlotImageTest, PointerSlotsGoThroughTheRule)
{
    dynamic& other = craft_slots[40];
    craft_slot& slot = craft_slots[8];
    static_cast<dynamic&>(slot).target = &other;
    static_cast<craft_control&>(slot).atv_units[2] = &other;

    const NamingRule rule(&other);
    const slot_image image = encode(slot, rule);
    EXPECT_EQ(word_at(image, 362, 4), 7u);
    EXPECT_EQ(word_at(image, 4575 + 2 * 4, 4), 7u);
    EXPECT_EQ(rule.stored_.at(362), &other);
    EXPECT_TRUE(rule.stored_.count(4763));
    // The rule is given the offset of a pointer's first byte, so the byte after it never appears
    // as a key.
    EXPECT_FALSE(rule.stored_.count(363));

    craft_slot& loaded = craft_slots[9];
    craft_slot_decode(loaded, image, rule);
    EXPECT_EQ(static_cast<dynamic&>(loaded).target, &other);
    EXPECT_EQ(static_cast<craft_control&>(loaded).atv_units[2], &other);
    EXPECT_EQ(static_cast<dynamic&>(loaded).leader, nullptr);

    // Without a rule of its own a load holds no references at all.
    craft_slot_decode(loaded, image);
    // The image still holds 7 here, and the slot still held the object from the decode before.
    // Null shows that decoding overwrites the old pointer and that the default rule does not
    // resolve the value.
    EXPECT_EQ(static_cast<dynamic&>(loaded).target, nullptr);
    EXPECT_EQ(static_cast<craft_control&>(loaded).atv_units[2], nullptr);
}

}  // namespace
