#include "objects/object_lifetime.h"

#include <new>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/record_pool.h"
#include "ship/gamer.h"
#include "world/attachments.h"
#include "world/relations.h"

namespace {

template <class T>
void free_array(T*& block)
{
    delete[] block;
    block = nullptr;
}

template <class Node>
void free_list(Node*& head)
{
    while (head != nullptr) {
        Node* const next = head->next;
        delete head;
        head = next;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build keeps every record a heap block of its own, so that its checks still see a
// record used after its release, or never released.
void* record_storage()
{
    return ::operator new(sizeof(dynamic), std::nothrow);
}

void release_record_storage(dynamic* object)
{
    ::operator delete(object);
}
#else
// Never destroyed: records may be released until the very end of the program.
record_pool& dynamic_pool()
{
    static_assert(alignof(dynamic) <= record_slot_alignment);
    static record_pool* const pool = new record_pool(sizeof(dynamic));
    return *pool;
}

void* record_storage()
{
    return dynamic_pool().take();
}

void release_record_storage(dynamic* object)
{
    dynamic_pool().give_back(object);
}
#endif

}  // namespace

dynamic* dynamic_allocate()
{
    void* const slot = record_storage();
    if (slot == nullptr)
        alloc_failed(".\\dyn_gen", __LINE__);
    dynamic* const object = new (slot) dynamic;
    // Light objects never go through init; they must not pass for one of the player's craft.
    object->slot = -1;
    object->crew_index = -1;
    return object;
}

uint32_t dynamic_release_count = 0;

void dynamic_release(dynamic* object)
{
    ++dynamic_release_count;
    object->~dynamic();
    release_record_storage(object);
}

void region_items_free_objects()
{
    for (int i = 0; i < region_count; ++i) {
        region& r = regions[i];
        for (int k = 0; r.items != nullptr && k < r.item_count; ++k) {
            region_item& item = r.items[k];
            if (item.object_owned != 0 && item.object != nullptr) {
                item.object->free_parts(false);
                dynamic_release(item.object);
            }
            item.object = nullptr;
            item.object_owned = 0;
        }
    }
}

void dynamic::drop_kit()
{
    // A kit carried by a vehicle keeps the person's own body, which nothing else owns; the kit
    // takes its gear off that body as it goes, so the body goes after it.
    const dvModel* const kit_body = items != nullptr && items->bodyModel() != model_instance ? items->bodyModel() : nullptr;
    delete items;
    items = nullptr;
    delete kit_body;
}

void dynamic::free_parts(bool keep_equipment)
{
    free_array(fp_weapon_name);
    free_list(attached);
    attached_tail = nullptr;
    attached_owner = nullptr;
    if (model_instance != nullptr)
        effects_stop();
    if (!keep_equipment) {
        drop_kit();
        delete model_instance;
        model_instance = nullptr;
    }
    free_array(bays);
    free_array(missile_load);
    free_array(tubes);
    free_array(turrets);
    free_array(contacts);
    free_array(known_regions);
    free_array(order_list);
    free_array(waypoints);
    free_array(evade);
    free_array(bay_craft);
    free_array(guns);
    free_list(aux_list);
    free_list(relations);
    free_array(pilot_name);
    free_array(label_name);
    free_array(name_c);
    free_array(name_d);
    free_array(model_name);
    // The script blocks belong to the mission; the object only refers to them.
    script = nullptr;
    move_pc = nullptr;
    script_pc2 = nullptr;
    script_blocks = nullptr;
    free_array(cargo);
    free_array(cargo_full);
    // A commandeered vehicle carries the record of the craft it stood in for.
    delete saved_record;
    saved_record = nullptr;
    saved_record_kind = 0;
}
