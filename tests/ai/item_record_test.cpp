/*
 * Checks the byte record that keeps a hand-item manager's state in a save. One manager is put into
 * a known state and written out, and a second one reads those bytes or an altered copy. A loaded
 * result takes the state over, re_equip reads to the record's end but leaves the carried counts
 * alone, and corrupt rejects the record. A 16-bit entry count comes first, then eight bytes per
 * entry (16-bit kind, 16-bit mode, 32-bit count), then a fixed tail with the hand state. Both
 * managers are set up on one inventory, so they own the same items.
 */
#include "ai/item_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/item_manager.h"
#include "core/item_defs.h"
#include "core/table_codec.h"
#include "tests/ai/item_table_kit.h"

namespace {

// The 2-byte entry count plus the 46-byte tail. With 8 bytes for each entry, a record of one entry
// is 48 + 8 = 56 bytes.
constexpr size_t record_fixed_bytes = 48;

// Several tests call SetUp again inside a loop so that each case starts with a fresh table and
// fresh managers. That call does not clear the inventory, so a case has to set the items it
// depends on.
class ItemRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item_kit::fill_table();
        saved.setup(inventory, false, 0, nullptr);
        loaded.setup(inventory, false, 0, nullptr);
    }
    void TearDown() override { item_mgr_table_free(); }

    std::vector<uint8_t> save() const
    {
        std::vector<uint8_t> out;
        item_record_save(out, saved);
        return out;
    }

    // Leaves in consumed how far the loader read, worked out from what the cursor has left, so a
    // test can tell whether data stored behind the record would still be read from the right
    // place.
    item_record_result load(const std::vector<uint8_t>& image)
    {
        table_cursor in(image);
        const item_record_result result = item_record_load(in, loaded);
        consumed = image.size() - in.remaining();
        return result;
    }

    int16_t inventory[item_def_count] = {};
    dvItemMgr saved;
    dvItemMgr loaded;
    size_t consumed = 0;
};

TEST_F(ItemRecordTest, RoundTripIsByteExactForNoneOneAndEveryEntry)
{
    // The last count fills every kind and mode pair, the largest record a manager can write.
    const int entry_counts[] = {0, 1, dvItemMgr::kind_count * dvItemMgr::mode_count};
    for (const int n : entry_counts) {
        SetUp();
        // The helmet's energy is always carried; empty it for the record without entries.
        saved.addShots(ITEM_KIND_HELMET, 0, -helmet_energy_full);
        // Walks the modes of kind 0 first, then those of kind 1, and so on. The amounts run from 1
        // to 7 and are never zero, because a zero count gets no entry and the size check below
        // would fail.
        for (int i = 0; i < n; ++i)
            saved.addShots(i / dvItemMgr::mode_count, i % dvItemMgr::mode_count, 1 + i % 7);
        saved.setStance(STANCE_CROUCH);
        saved.setGait(GAIT_WALK);
        const std::vector<uint8_t> image = save();
        ASSERT_EQ(image.size(), record_fixed_bytes + 8 * static_cast<size_t>(n)) << n;
        ASSERT_EQ(load(image), item_record_result::loaded) << n;
        EXPECT_EQ(consumed, image.size());
        std::vector<uint8_t> again;
        item_record_save(again, loaded);
        EXPECT_EQ(again, image) << n;
        EXPECT_EQ(loaded.stance(), STANCE_CROUCH);
        EXPECT_EQ(loaded.motion(), GAIT_WALK);
    }
}

TEST_F(ItemRecordTest, StoredFieldsAtTheirOffsets)
{
    inventory[item_kit::rifle_item] = 1;
    saved.selectWeapon(item_kit::kit_rifle);
    // 100 frames of 0.033 s are 3.3 s, enough for the draw to end, so the record holds ITEM_READY.
    for (int frame = 0; frame < 100; ++frame)
        saved.update(0.033f);
    const std::vector<uint8_t> image = save();
    ASSERT_EQ(image.size(), record_fixed_bytes + 8);
    // The tail starts at byte 10, behind the entry count and the single entry, which is the
    // helmet's energy.
    const uint8_t* const tail = image.data() + 2 + 8;
    EXPECT_EQ(load_i16(image.data()), 1);
    EXPECT_EQ(load_i16(image.data() + 2), ITEM_KIND_HELMET);
    EXPECT_EQ(load_i32(image.data() + 6), helmet_energy_full);
    EXPECT_EQ(load_i32(tail), 4);
    EXPECT_EQ(load_i32(tail + 4), item_kit::kit_rifle);
    EXPECT_FLOAT_EQ(load_f32(tail + 12), 1.0f);
    EXPECT_FLOAT_EQ(load_f32(tail + 16), 1.0f);
    EXPECT_EQ(tail[37], 1);  // hands allowed
    EXPECT_EQ(load_i32(tail + 42), ITEM_READY);
}

// A kit saved while its weapon recoils, draws or reloads keeps its magazine and fires again once
// that action is over.
TEST_F(ItemRecordTest, AWeaponSavedInAnyActionFiresAgainAfterTheLoad)
{
    struct action_case {
        const char* what;
        int action;
    };
    const action_case cases[] = {
        {"ready", ITEM_READY},
        {"in recoil", ITEM_RECOIL},
        {"being drawn", ITEM_DRAWING},
        {"reloading", ITEM_RELOADING},
    };
    for (const action_case& c : cases) {
        SetUp();
        inventory[item_kit::rifle_item] = 1;
        // Set again for every case, since the inventory outlives the repeated SetUp and a reload
        // may draw on this ammunition.
        inventory[item_kit::rifle_ammo] = 3;
        saved.selectWeapon(item_kit::kit_rifle);
        for (int frame = 0; frame < 100; ++frame)
            saved.update(0.033f);
        ASSERT_EQ(saved.getWeapon(), item_kit::kit_rifle) << c.what;
        std::vector<uint8_t> image = save();
        // The action is the last 32-bit word of the record. Patching it there gives each action
        // without having to stop the saving manager at the right moment.
        store_i32(image.data() + image.size() - 4, c.action);
        ASSERT_EQ(load(image), item_record_result::loaded) << c.what;
        EXPECT_GT(loaded.loadedShots(item_kit::kit_rifle, 0), 0) << c.what;
        EXPECT_EQ(loaded.loadedShots(item_kit::kit_rifle, 0), saved.loadedShots(item_kit::kit_rifle, 0))
            << "the magazine is kept, " << c.what;
        // 300 frames of 0.033 s are 9.9 s, well past the rifle's 2 s reload, so whichever action
        // was stored has run out before the shot.
        for (int frame = 0; frame < 300; ++frame)
            loaded.update(0.033f);
        EXPECT_EQ(loaded.getWeapon(), item_kit::kit_rifle) << c.what;
        EXPECT_NE(loaded.fire(-1, nullptr, nullptr), 0) << c.what;
    }
}

TEST_F(ItemRecordTest, BadStoredValuesAreRefusedOrDropped)
{
    struct bad_case {
        const char* what;
        size_t offset;  // into a record with one entry
        int32_t value;
        bool wide;
        item_record_result result;
    };
    // Offsets from 10 upwards lie in the tail, as the one entry ends there. Kind 37 and mode 8 are
    // the first values out of range, and 297 is one entry more than 37 kinds times 8 modes, which
    // is 296.
    const bad_case cases[] = {
        {"entry kind 37 is dropped", 2, 37, false, item_record_result::loaded},
        {"entry mode 8 is dropped", 4, 8, false, item_record_result::loaded},
        {"a negative carried count", 6, -5, true, item_record_result::re_equip},
        {"stance 9", 10 + 28, 9, true, item_record_result::re_equip},
        {"gait 8", 10 + 24, 8, true, item_record_result::re_equip},
        {"action 3", 10 + 42, 3, true, item_record_result::re_equip},
        {"kind in the hands 37", 10 + 4, 37, true, item_record_result::re_equip},
        {"more entries than the table holds", 0, 297, false, item_record_result::corrupt},
        {"a negative entry count", 0, -1, false, item_record_result::corrupt},
    };
    for (const bad_case& c : cases) {
        SetUp();
        std::vector<uint8_t> image = save();
        ASSERT_EQ(image.size(), record_fixed_bytes + 8);
        if (c.wide)
            store_i32(image.data() + c.offset, c.value);
        else
            store_i16(image.data() + c.offset, static_cast<int16_t>(c.value));
        // Nine pistol shots mark the loading manager's old state. They are gone after a successful
        // load and still there after re_equip or corrupt, which shows that a refused record
        // changes no counts halfway.
        loaded.addShots(item_kit::kit_pistol, 0, 9);
        EXPECT_EQ(load(image), c.result) << c.what;
        if (c.result != item_record_result::corrupt) {
            EXPECT_EQ(consumed, image.size()) << c.what;
        }
        if (c.result == item_record_result::loaded) {
            // The only entry was the helmet's. Once it is dropped the energy reads 0, not the full
            // amount that setup gives.
            EXPECT_EQ(loaded.carriedShots(ITEM_KIND_HELMET, 0), 0) << c.what;
            EXPECT_EQ(loaded.carriedShots(item_kit::kit_pistol, 0), 0) << c.what;
        } else {
            EXPECT_EQ(loaded.carriedShots(item_kit::kit_pistol, 0), 9) << c.what;
        }
    }
}

TEST_F(ItemRecordTest, ATruncatedRecordIsRefusedWithoutReadingPastItsEnd)
{
    const std::vector<uint8_t> whole = save();
    // Tries each length from 0 to 55 of the 56-byte record, so the cut falls at every field
    // boundary and inside every field.
    for (size_t size = 0; size < whole.size(); ++size) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_EQ(load(cut), item_record_result::corrupt) << size;
        EXPECT_LE(consumed, size);
    }
}

TEST_F(ItemRecordTest, ARecordOfAnOlderSaveReEquips)
{
    // Before the hand state was kept: the entries, the stance and gait in the first two words,
    // six more zero words, the dying flag and five zero bytes, two zero words.
    std::vector<uint8_t> image;
    write_i16(image, 1);
    write_i16(image, 3);
    write_i16(image, 1);
    write_i32(image, 42);
    write_i32(image, STANCE_CROUCH);
    write_i32(image, GAIT_WALK);
    for (int i = 0; i < 6; ++i)
        write_i32(image, 0);
    for (int i = 0; i < 6; ++i)
        write_u8(image, 0);
    write_i32(image, 0);
    write_i32(image, 0);
    ASSERT_EQ(image.size(), record_fixed_bytes + 8);
    // This layout is as long as a current record with one entry, so the length cannot tell the two
    // apart and the loader has to decide by the contents. The 42 shots of kind 3, mode 1 must not
    // be taken over.
    EXPECT_EQ(load(image), item_record_result::re_equip);
    EXPECT_EQ(consumed, image.size());
    EXPECT_EQ(loaded.carriedShots(3, 1), 0);
}

}  // namespace
