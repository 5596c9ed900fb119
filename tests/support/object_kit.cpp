/*
 * Builds the global tables that object code reads and takes them down again. Class, type and
 * region descriptions are encoded to a byte image and passed to the loaders, while model groups
 * are made directly and linked into the global group list. Each successful build sets a flag, and
 * the destructor undoes just the flagged parts. The kit owns the groups, names and models, and the
 * global list only points at them.
 */
#include "support/object_kit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/class_file_writer.h"
#include "core/class_registry.h"
#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_tag.h"
#include "objects/craft_slots.h"
#include "objects/object_lifetime.h"
#include "support/collision_meshes.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/transit_state.h"

namespace test_support {

namespace {

// References count from 1: the first class gives 1 and the third 3, which leaves 0 for a name that
// is not found. With duplicate names the first one wins.
int16_t position_of(const std::vector<class_source>& sources, const std::string& name)
{
    for (size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].name == name)
            return static_cast<int16_t>(i + 1);
    }
    // This marks the test as failed but does not stop it, so writing goes on with reference 0.
    ADD_FAILURE() << "no class named " << name;
    return 0;
}

// An empty list still writes the variable, with a count of 0; the caller leaves out the call
// altogether for an absent one.
void write_refs(ClassFileWriter& w, const std::vector<class_source>& sources, int16_t tag,
                const std::vector<std::string>& names)
{
    w.variable(tag);
    w.list_value(static_cast<int16_t>(names.size()));
    for (const std::string& name : names)
        w.class_ref_value(position_of(sources, name));
}

void write_pairs(ClassFileWriter& w, const std::vector<class_source>& sources, int16_t tag,
                 const std::vector<class_pair_source>& pairs)
{
    w.variable(tag);
    w.list_value(static_cast<int16_t>(pairs.size()));
    for (const class_pair_source& pair : pairs) {
        // Each list element is a struct of two fields, which must follow in this order: the count,
        // then the class.
        w.struct_value(2);
        w.int16_value(pair.count);
        w.class_ref_value(position_of(sources, pair.class_name));
    }
}

}  // namespace

void free_region_objects(region* where)
{
    for (dynamic* object = where->objects; object != nullptr;) {
        // Read before the object is released, since its own link cannot be relied on afterwards.
        dynamic* const next = object->next;
        if (!object->in_player_fleet()) {
            object->free_parts(false);
            dynamic_release(object);
        }
        object = next;
    }
    where->objects = nullptr;
}

class_source class_of(const std::string& name, int16_t concrete_index, const std::vector<std::string>& parents)
{
    class_source source;
    source.name = name;
    source.concrete_index = concrete_index;
    source.parents = parents;
    return source;
}

object_type_source object_type(const std::string& model_file, int16_t type_code, int32_t flags)
{
    object_type_source type;
    type.model_file = model_file;
    type.display_name = model_file;
    type.def.type = type_code;
    type.def.flags = flags;
    type.def.turret_count = -1;
    type.def.gun_count = -1;
    type.def.tube_count = -1;
    type.def.bay_count = -1;
    type.def.pod_count = -1;
    return type;
}

std::unique_ptr<dvModel> model_node(const std::string& name, const std::vector<tag_source>& tags)
{
    auto node = std::make_unique<dvModel>();
    // No positions are passed, so the mesh has a name but no vertices; a test that needs a shape
    // gives the node another mesh.
    give_mesh(*node, name);
    for (const tag_source& tag : tags) {
        ModelTag record;
        record.kind = tag.kind;
        record.pointCount = 2;
        record.points[0] = tag.start;
        record.points[1] = tag.end;
        node->addTag(record);
    }
    return node;
}

void give_mesh(dvModel& node, const std::string& name, const std::vector<dvVector>& positions, uint32_t flags)
{
    auto* const mesh = new dvMesh;
    mesh->name = name;
    mesh->flags = flags;
    mesh->vertexCount = static_cast<int32_t>(positions.size());
    for (const dvVector& p : positions)
        mesh->positions.push_back({p.x, p.y, p.z});
    // The node's reference is taken before the old mesh is released, and the old mesh is released
    // rather than deleted because others may still hold it.
    mesh->addRef();
    if (node.mesh != nullptr)
        node.mesh->release();
    node.mesh = mesh;
}

dvModel* add_child(dvModel& parent, std::unique_ptr<dvModel> child)
{
    // Ownership moves from the smart pointer to the parent's child array, so the caller must not
    // delete the returned node.
    dvModel* const node = child.release();
    parent.children[parent.childCount] = node;
    parent.childAttached[parent.childCount] = 0;
    ++parent.childCount;
    node->parent = &parent;
    return node;
}

std::vector<tag_source> tags_of_kind(int kind, int count)
{
    std::vector<tag_source> tags;
    for (int i = 0; i < count; ++i) {
        // Tags stand 10 apart, starting at 10: a count of 2 gives lines from (10, 0, 0) to (10, 5,
        // 0) and from (20, 0, 0) to (20, 5, 0).
        const float x = 10.0f * static_cast<float>(i + 1);
        tags.push_back({kind, dvVector(x, 0.0f, 0.0f), dvVector(x, 5.0f, 0.0f)});
    }
    return tags;
}

ObjectKit::~ObjectKit()
{
    // The groups the test's finds and scenes loaded go; the kit's own are freed with the kit.
    for (const std::unique_ptr<object_group>& group : groups_)
        group->flags |= OBJECT_GROUP_KEEP;
    // Repeated until a pass returns false. The keep flags must be set before this, because the
    // kit's groups are owned by groups_ and would otherwise be open to flushing too.
    while (flush_groups()) {
    }
    // What collision tests and aim scans cached on the kit's own groups goes with them.
    for (const std::unique_ptr<object_group>& group : groups_)
        free_collision_caches(*group);
    // Undone in the reverse order of craft_slots(): the controls first, then the slots they belong
    // to.
    if (slots_built_) {
        craft_slots_free_controls();
        craft_slots_destroy();
    }
    if (classes_loaded_)
        class_free_all();
    if (types_loaded_)
        objdefs_free();
    if (regions_loaded_) {
        // A test that loaded kit regions leaves nothing in the list of loaded regions.
        loaded_regions = nullptr;
        regions_free();
        string_pool_free(string_pool);
    }
    // The kit's groups are still linked here, and their memory goes with the members after this
    // body, so both ends of the list are cleared to leave no dangling pointers.
    group_newest = nullptr;
    group_oldest = nullptr;
    // A player's craft or person lost in a test leaves the transit in its loss state, which
    // later tests would read as a transit under way.
    transit_state = 0;
}

void ObjectKit::classes(const std::vector<class_source>& sources)
{
    ClassFileWriter w(static_cast<int16_t>(sources.size()));
    for (size_t i = 0; i < sources.size(); ++i) {
        const class_source& source = sources[i];
        std::vector<int16_t> parents;
        for (const std::string& parent : source.parents)
            parents.push_back(position_of(sources, parent));
        w.begin_class(source.name, static_cast<int16_t>(i), source.concrete_index, parents);
        if (source.guns)
            write_refs(w, sources, 1, *source.guns);
        if (source.turrets)
            write_refs(w, sources, 2, *source.turrets);
        if (source.missiles)
            write_pairs(w, sources, 3, *source.missiles);
        if (source.fighters)
            write_pairs(w, sources, 4, *source.fighters);
        if (source.escape_units)
            write_refs(w, sources, 8, *source.escape_units);
        w.end_class();
    }
    ClassLoadFailure failure{};
    // A failed assertion returns from this function only: the flag stays false, the destructor
    // skips the registry, and the calling test runs on unless it checks for the failure.
    ASSERT_TRUE(class_load_image(w.bytes(), "objclass.dat", failure)) << failure.message;
    classes_loaded_ = true;
}

void ObjectKit::types(const std::vector<object_type_source>& types)
{
    std::vector<uint8_t> image;
    ASSERT_TRUE(objdefs_encode_image(types, 0, image));
    ASSERT_TRUE(objdefs_load_image(image));
    types_loaded_ = true;
}

void ObjectKit::regions(const std::vector<std::string>& names)
{
    std::vector<region_source> sources(1);
    // This entry takes index 0, so the names passed in start at 1: {"Space", "Terra"} become
    // regions 1 and 2.
    sources[0].name = "nulspace";
    for (const std::string& name : names) {
        region_source source;
        source.name = name;
        sources.push_back(source);
    }
    std::vector<uint8_t> image;
    ASSERT_TRUE(connect_encode_image(sources, image));
    ASSERT_EQ(connect_load_image(image), connect_status::loaded);
    regions_loaded_ = true;
    // The old scene files go before new ones are made. Assignment alone would build the new set
    // first and then run the old set's clean-up after it.
    scenes_.reset();
    scenes_ = std::make_unique<SceneFiles>();
}

region* ObjectKit::region_named(const std::string& name) const
{
    for (int i = 0; i < region_count; ++i) {
        // The global table needs the :: because the member function regions hides it. Entries
        // without a name are passed over, and no match gives null.
        if (::regions[i].name != nullptr && name == ::regions[i].name)
            return &::regions[i];
    }
    return nullptr;
}

object_group* ObjectKit::group(const std::string& model_file, float radius, std::unique_ptr<dvModel> model)
{
    auto name = std::make_unique<char[]>(model_file.size() + 1);
    std::memcpy(name.get(), model_file.c_str(), model_file.size() + 1);
    auto group = std::make_unique<object_group>();
    // The group keeps raw pointers to the name and the model. Moving the smart pointers into the
    // vectors below does not move what they point to, so these stay valid as the vectors grow.
    group->file_name = name.get();
    group->radius = radius;
    group->model = model.get();
    group_link(group.get());
    group_names_.push_back(std::move(name));
    models_.push_back(std::move(model));
    groups_.push_back(std::move(group));
    return groups_.back().get();
}

void ObjectKit::craft_slots()
{
    craft_slots_construct();
    craft_slots_init_controls();
    slots_built_ = true;
}

}  // namespace test_support
