// Fixtures for the object code: a small class registry, object-type table and region table built
// in code through the loaders' image functions, model trees with tags linked as object groups,
// and the craft slots. Everything built is freed when the kit goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "core/object_type_codec.h"
#include "model/dv_model.h"
#include "support/captured_debug_log.h"
#include "support/scene_files.h"
#include "world/object_groups.h"

struct region;

namespace test_support {

// A {count, class} pair of a missile-load or fighter variable.
struct class_pair_source {
    int16_t count = 0;
    std::string class_name;
};

// One class of the registry; its id is its position in the list. Absent variables stay absent.
struct class_source {
    std::string name;
    int16_t concrete_index = 0;                              // 0: abstract
    std::vector<std::string> parents;
    std::optional<std::vector<std::string>> guns;            // variable 1: the round of each gun
    std::optional<std::vector<std::string>> turrets;         // variable 2: the round of each turret
    std::optional<std::vector<class_pair_source>> missiles;    // variable 3
    std::optional<std::vector<class_pair_source>> fighters;    // variable 4
    std::optional<std::vector<std::string>> escape_units;      // variable 8: the class of each pod
};

// A class without variables.
class_source class_of(const std::string& name, int16_t concrete_index, const std::vector<std::string>& parents);

// An object type with its model file, type code and flags; every other field 0, tag counts -1
// (counted from the model by the first object).
object_type_source object_type(const std::string& model_file, int16_t type_code, int32_t flags = 0);

// A tag of a model node.
struct tag_source {
    int kind = 0;
    dvVector start{};
    dvVector end{};
};

// A node whose mesh is named `name`, carrying the tags (two points each).
std::unique_ptr<dvModel> model_node(const std::string& name, const std::vector<tag_source>& tags = {});
// Gives the node a mesh of its own (replacing any it had) with the name, float positions and flags.
void give_mesh(dvModel& node, const std::string& name, const std::vector<dvVector>& positions = {},
               uint32_t flags = 0);
// Appends the child as an owned child, as the model reader does; returns it.
dvModel* add_child(dvModel& parent, std::unique_ptr<dvModel> child);

// `count` tags of a kind along the x axis of the model, each pointing up.
std::vector<tag_source> tags_of_kind(int kind, int count);

// Frees every object of the region's list that is not a craft slot (slots keep their storage) and
// empties the list.
void free_region_objects(region* where);

class ObjectKit {
public:
    ObjectKit() = default;
    ObjectKit(const ObjectKit&) = delete;
    ObjectKit& operator=(const ObjectKit&) = delete;
    ~ObjectKit();

    // Loads the registry; parents and class references name classes of the same list.
    void classes(const std::vector<class_source>& sources);
    // Loads the object-type table; the index of a type is its position.
    void types(const std::vector<object_type_source>& types);
    // Loads the region table: "nulspace" and then the named space regions, with their scene files
    // in the file layer.
    void regions(const std::vector<std::string>& names);
    // The region of that name.
    region* region_named(const std::string& name) const;
    // Links a group with the model for a model file name; returns it.
    object_group* group(const std::string& model_file, float radius, std::unique_ptr<dvModel> model);

    // Builds the 67 craft slots (and their controls) for the test; they are destroyed with the kit.
    void craft_slots();

private:
    bool classes_loaded_ = false;
    bool types_loaded_ = false;
    bool regions_loaded_ = false;
    bool slots_built_ = false;
    std::vector<std::unique_ptr<object_group>> groups_;
    std::vector<std::unique_ptr<char[]>> group_names_;
    std::vector<std::unique_ptr<dvModel>> models_;
    std::unique_ptr<SceneFiles> scenes_;
};

}  // namespace test_support
