#include "objects/object_lifetime.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/item_manager.h"
#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "world/relations.h"

namespace {

region_item_source debris(int16_t number)
{
    region_item_source item;
    item.number = number;
    item.type = REGION_ITEM_DEBRIS;
    item.name = "Debris";
    return item;
}

TEST(ObjectLifetimeTest, RegionItemsFreeOnlyTheObjectsTheyOwn)
{
    std::vector<region_source> universe(2);
    universe[0].name = "Sol";
    universe[0].items = {debris(0), debris(1)};
    universe[1].name = "nulspace";
    universe[1].first_item = 2;
    std::vector<uint8_t> image;
    ASSERT_TRUE(connect_encode_image(universe, image));
    ASSERT_EQ(connect_load_image(image), connect_status::loaded);
    region_item* const items = regions[0].items;
    // LeakSanitizer reports the owned object if it is not released; freeing the unowned one, which
    // lives on the stack, would be reported by AddressSanitizer.
    items[0].object = dynamic_allocate();
    items[0].object_owned = 1;
    dynamic scene_object{};
    items[1].object = &scene_object;

    region_items_free_objects();

    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(items[k].object, nullptr) << k;
        EXPECT_EQ(items[k].object_owned, 0) << k;
    }
    regions_free();
    string_pool_free(string_pool);
    string_pool = nullptr;
}

// LeakSanitizer reports a saved craft record that free_parts leaves behind.
TEST(ObjectLifetimeTest, FreePartsReleasesTheSavedCraftRecord)
{
    dynamic* const vehicle = dynamic_allocate();
    vehicle->saved_record = new saved_craft_record{};
    vehicle->saved_record_kind = SAVED_RECORD_FIGHTER;
    vehicle->free_parts(false);
    EXPECT_EQ(vehicle->saved_record, nullptr);
    EXPECT_EQ(vehicle->saved_record_kind, 0);
    dynamic_release(vehicle);
}

// An object that owns a model, arrays and a list, with a mark in each to tell them apart.
void lifetime_give_parts(dynamic& object, const char* model_name, int16_t mark)
{
    object.model_instance = new dvModel();
    object.model_instance->name = model_name;
    object.guns = new gun[1];
    object.guns[0].ammo = mark;
    object.waypoints_add(vec3d{}, mark, 0);
    object.relations = new relation_node;
    object.relations->tally = mark;
    object.hull = mark;
}

void lifetime_expect_parts(const dynamic& object, const char* model_name, int16_t mark)
{
    ASSERT_NE(object.model_instance, nullptr);
    EXPECT_EQ(object.model_instance->name, model_name);
    EXPECT_EQ(object.guns[0].ammo, mark);
    EXPECT_EQ(object.waypoints[0].reach_id, mark);
    EXPECT_EQ(object.relations->tally, mark);
    EXPECT_EQ(object.hull, mark);
}

// Each model, array and list must end up owned by exactly one object: AddressSanitizer reports a
// model deleted during the exchange and used later, LeakSanitizer one that nobody owns.
TEST(ObjectLifetimeTest, SwapExchangesWhatTheObjectsOwnButNotTheirLinksAndSlots)
{
    dynamic* const a = dynamic_allocate();
    dynamic* const b = dynamic_allocate();
    dynamic tail;
    a->next = &tail;
    a->slot = 4;
    b->slot = -1;
    lifetime_give_parts(*a, "A", 1);
    lifetime_give_parts(*b, "B", 2);

    dynamic::swap(*a, *b);

    lifetime_expect_parts(*a, "B", 2);
    lifetime_expect_parts(*b, "A", 1);
    EXPECT_EQ(a->next, &tail);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(a->slot, 4);
    EXPECT_EQ(b->slot, -1);
    for (dynamic* object : {a, b}) {
        object->free_parts(false);
        dynamic_release(object);
    }
}

// A model that counts its own deletion.
struct lifetime_counted_model : dvModel {
    explicit lifetime_counted_model(int& deleted) : deleted_(deleted) {}
    ~lifetime_counted_model() override { ++deleted_; }
    int& deleted_;
};

// The kit's body model goes with the kit when it is a model of its own (a vehicle carrying the
// person's kit); the object's own model instance, worn as the body, is deleted once.
TEST(ObjectLifetimeTest, FreePartsDeletesTheKitsBodyModelOnce)
{
    struct Case {
        const char* name;
        bool own_body;
        int deleted;
    };
    const Case cases[] = {
        {"body is the object's model", false, 1},
        {"body of its own", true, 2},
    };
    for (const Case& c : cases) {
        int deleted = 0;
        dynamic* const vehicle = dynamic_allocate();
        vehicle->model_instance = new lifetime_counted_model(deleted);
        vehicle->items = new dvItemMgr;
        vehicle->items->setBodyModel(c.own_body ? new lifetime_counted_model(deleted) : vehicle->model_instance);
        vehicle->free_parts(false);
        EXPECT_EQ(deleted, c.deleted) << c.name;
        EXPECT_EQ(vehicle->items, nullptr) << c.name;
        dynamic_release(vehicle);
    }
}

TEST(ObjectLifetimeTest, SwapWithACraftSlotLeavesItsControlTail)
{
    test_support::ObjectKit kit;
    kit.craft_slots();
    craft_slot& slot = craft_slots[5];
    slot.throttle = 77;
    slot.deploy_state = 5;
    const lock_record* const states = slot.mtd_states;
    dynamic* const pod = dynamic_allocate();
    lifetime_give_parts(*pod, "POD", 3);

    dynamic::swap(slot, *pod);

    lifetime_expect_parts(slot, "POD", 3);
    EXPECT_EQ(static_cast<dynamic&>(slot).slot, 5);
    EXPECT_EQ(pod->slot, -1);
    EXPECT_EQ(slot.throttle, 77);
    EXPECT_EQ(slot.deploy_state, 5);
    EXPECT_EQ(slot.mtd_states, states);
    slot.free_parts(false);
    pod->free_parts(false);
    dynamic_release(pod);
}

}  // namespace
