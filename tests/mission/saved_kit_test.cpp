// The kit the player's person leaves in a vehicle, in the vehicle's saved record: its body model,
// body type, the person's armour and the inventory come back on the player's crew record; a save
// written before the kit was stored still loads; a kit that cannot be right is refused, logged,
// and the record after it still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "mission/save_file.h"
#include "mission/save_file_staging.h"
#include "mission/save_primitives.h"
#include "mission/saved_object.h"
#include "model/dv_model.h"
#include "model/model_anchor.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "render/loader_threads.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "support/object_kit.h"
#include "support/save_world.h"
#include "tests/ai/item_table_kit.h"

namespace {

constexpr int kit_person_slot = 66;
constexpr int kit_body_type = 1;
constexpr int32_t kit_person_armour = 40;
constexpr const char* kit_name = "OFFICER";
// The counted name with its zero byte.
constexpr size_t kit_name_bytes = 9;
constexpr size_t kit_table_bytes = 2 * item_def_count;

class SavedKitTest : public testing::Test {
protected:
    void SetUp() override
    {
        item_kit::fill_table();
        record_->crew[0] = std::make_unique<FLIGHT_ENGINEER_CLASS>();
        gamer = record_.get();
        inventory()[item_kit::rifle_item] = 1;
        inventory()[item_kit::rifle_ammo] = 4;
        body_ = test_support::model_node("officer").release();
        body_->name = kit_name;
        model_registry.push_back(body_);
        vehicle_ = world_.alpha()->create_object(test_support::SAVE_WORLD_ROCK, {}, {1, 0, 0});
        vehicle_->items = new dvItemMgr;
        vehicle_->items->setup(inventory(), true, kit_body_type, &craft_slots[kit_person_slot]);
        vehicle_->items->setBodyModel(new dvModel((std::string(kit_name) + ".3D").c_str(), nullptr, false));
        vehicle_->items->addShots(item_kit::kit_rifle, 0, 25);
        craft_slots[kit_person_slot].hull = kit_person_armour;
    }

    void TearDown() override
    {
        release(fresh_);
        if (vehicle_ != nullptr)
            vehicle_->drop_kit();
        craft_slots[0].drop_kit();
        std::erase(model_registry, body_);
        delete body_;
        craft_slots[kit_person_slot].hull = 0;
        gamer = nullptr;
        item_mgr_table_free();
    }

    int16_t* inventory() { return record_->crew[0]->inventory; }

    std::vector<uint8_t> image() const
    {
        std::vector<uint8_t> out;
        save_write_dynamic(out, *vehicle_);
        return out;
    }

    // Reads the record into a fresh vehicle of the same type; false when the image ends early.
    bool read_back(const std::vector<uint8_t>& bytes)
    {
        release(fresh_);
        fresh_ = dynamic_allocate();
        fresh_->init(world_.alpha(), test_support::SAVE_WORLD_ROCK, nullptr, false);
        save_reader in(bytes);
        saved_object_context context{*world_.alpha(), scripts_};
        return save_read_dynamic(in, *fresh_, context);
    }

    static void release(dynamic*& object)
    {
        if (object == nullptr)
            return;
        object->free_parts(false);
        dynamic_release(object);
        object = nullptr;
    }

    // Where the equipment part starts: the counted name of the body model; the image's size when
    // it holds none.
    static size_t part_start(const std::vector<uint8_t>& bytes)
    {
        const std::string name = std::string(1, static_cast<char>(std::strlen(kit_name))) + kit_name;
        return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) - bytes.begin());
    }

    test_support::SaveWorld world_;
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
    dvModel* body_ = nullptr;
    dynamic* vehicle_ = nullptr;
    dynamic* fresh_ = nullptr;
    saved_scripts scripts_;
};

TEST_F(SavedKitTest, TheKitComesBackOnThePlayersCrewRecordWithItsBodyAndArmour)
{
    const std::vector<uint8_t> bytes = image();
    craft_slots[kit_person_slot].hull = 0;
    ASSERT_TRUE(read_back(bytes));
    const dvItemMgr* const items = fresh_->items;
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->bodyType(), kit_body_type);
    ASSERT_NE(items->bodyModel(), nullptr);
    EXPECT_NE(items->bodyModel(), vehicle_->items->bodyModel()) << "a model of its own";
    EXPECT_EQ(items->bodyModel()->name, kit_name);
    EXPECT_EQ(items->inventory(), inventory());
    EXPECT_TRUE(items->has(item_kit::kit_rifle));
    EXPECT_EQ(items->carriedShots(item_kit::kit_rifle, 0), 25);
    EXPECT_EQ(items->owner(), &craft_slots[kit_person_slot]);
    EXPECT_EQ(craft_slots[kit_person_slot].hull, kit_person_armour) << "the person's armour, kept while he rides";

    // Written again, the record gives the same bytes.
    std::vector<uint8_t> again;
    save_write_dynamic(again, *fresh_);
    EXPECT_EQ(again, bytes);
}

// The player rides his command craft: a quick save and its resume give the craft his kit back.
TEST_F(SavedKitTest, TheKitInThePlayersCraftComesBackWithTheSavedGame)
{
    world_.populate();
    craft_slot& command = craft_slots[0];
    command.items = vehicle_->items;
    vehicle_->items = nullptr;
    const std::vector<uint8_t> image = save_file_image();
    command.drop_kit();
    craft_slots[kit_person_slot].hull = 0;
    world_.empty();
    vehicle_ = nullptr;
    const std::unique_ptr<saved_world> decoded = save_file_decode(image);
    ASSERT_NE(decoded, nullptr);
    save_file_apply(*decoded);
    const dvItemMgr* const items = craft_slots[0].items;
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->bodyType(), kit_body_type);
    ASSERT_NE(items->bodyModel(), nullptr);
    EXPECT_EQ(items->bodyModel()->name, kit_name);
    EXPECT_EQ(items->inventory(), inventory());
    EXPECT_EQ(items->carriedShots(item_kit::kit_rifle, 0), 25);
    EXPECT_EQ(craft_slots[kit_person_slot].hull, kit_person_armour);
}

// The part as saves wrote it before the kit was stored: no body model, value 0, an empty table.
TEST_F(SavedKitTest, ASaveWrittenWithoutTheKitStillLoadsOnThePlayersCrewRecord)
{
    std::vector<uint8_t> bytes = image();
    const size_t start = part_start(bytes);
    ASSERT_LT(start, bytes.size());
    std::vector<uint8_t> old_part(1 + 8 + kit_table_bytes, 0);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start + kit_name_bytes + 4), 4, old_part.begin() + 5);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                bytes.begin() + static_cast<std::ptrdiff_t>(start + kit_name_bytes + 8 + kit_table_bytes));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(start), old_part.begin(), old_part.end());
    craft_slots[kit_person_slot].hull = 0;
    ASSERT_TRUE(read_back(bytes));
    const dvItemMgr* const items = fresh_->items;
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->bodyModel(), nullptr);
    EXPECT_EQ(items->bodyType(), 0);
    EXPECT_EQ(items->inventory(), inventory()) << "the empty table leaves the crew record alone";
    EXPECT_EQ(inventory()[item_kit::rifle_item], 1);
    EXPECT_TRUE(items->has(item_kit::kit_rifle));
    EXPECT_EQ(items->carriedShots(item_kit::kit_rifle, 0), 25);
    EXPECT_EQ(craft_slots[kit_person_slot].hull, kit_person_armour);
}

// A vehicle that carries a kit already takes the saved one in its place: the old kit goes with
// the body model it was drawn on, which nothing else frees. An emitter's anchor on that body
// learns when it goes.
TEST_F(SavedKitTest, AKitReadOverAnotherFreesTheOldKitsBody)
{
    const std::vector<uint8_t> bytes = image();
    ASSERT_TRUE(read_back(bytes));
    ASSERT_NE(fresh_->items, nullptr);
    dvModel* const old_body = fresh_->items->bodyModel();
    ASSERT_NE(old_body, nullptr);
    old_body->useAnchor();
    ModelAnchor* const anchor = old_body->anchor;
    ASSERT_NE(anchor, nullptr);
    anchor->addRef();
    save_reader in(bytes);
    saved_object_context context{*world_.alpha(), scripts_};
    ASSERT_TRUE(save_read_dynamic(in, *fresh_, context));
    EXPECT_EQ(anchor->model, nullptr) << "the old kit's body is still there";
    ASSERT_NE(fresh_->items, nullptr);
    ASSERT_NE(fresh_->items->bodyModel(), nullptr);
    EXPECT_EQ(fresh_->items->bodyModel()->name, kit_name);
    anchor->release();
}

// A vehicle freed with the kit aboard frees the kit's body too, after the kit has taken its gear
// off it (the other way round the kit reads a freed body).
TEST_F(SavedKitTest, AVehicleFreedWithItsKitFreesTheKitsBodyLast)
{
    dvModel* const body = vehicle_->items->bodyModel();
    body->useAnchor();
    ModelAnchor* const anchor = body->anchor;
    ASSERT_NE(anchor, nullptr);
    anchor->addRef();
    vehicle_->free_parts(false);
    EXPECT_EQ(vehicle_->items, nullptr);
    EXPECT_EQ(anchor->model, nullptr) << "the kit's body is still there";
    anchor->release();
}

TEST_F(SavedKitTest, AKitThatCannotBeRightIsRefusedAndTheRecordReadOn)
{
    const std::vector<uint8_t> bytes = image();
    const size_t start = part_start(bytes);
    ASSERT_LT(start, bytes.size());
    const size_t value_at = start + kit_name_bytes;
    const size_t table_at = value_at + 8;
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> stored;
        bool player;
        const char* logged;
    };
    const Case cases[] = {
        {"body type 3", value_at, {3, 0, 0, 0}, true, "Equipment part refused: body type 3"},
        {"body type -1", value_at, {0xFF, 0xFF, 0xFF, 0xFF}, true, "Equipment part refused: body type -1"},
        {"a negative count", table_at + 2 * 17, {0xFE, 0xFF}, true, "Equipment part refused: item 17 count -2"},
        {"no player record", value_at, {1, 0, 0, 0}, false, "Equipment part refused: no player crew record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = bytes;
        std::copy(c.stored.begin(), c.stored.end(), damaged.begin() + static_cast<std::ptrdiff_t>(c.at));
        gamer = c.player ? record_.get() : nullptr;
        const test_support::CapturedDebugLog log(1);
        ASSERT_TRUE(read_back(damaged)) << "the record after the part is read in step";
        EXPECT_EQ(fresh_->items, nullptr) << "the person is equipped afresh when he steps out";
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
}

}  // namespace
