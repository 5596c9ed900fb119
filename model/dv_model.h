// A node of a model tree: name, tag list, children and matrices. The object code reads the tags
// (weapon, bay, pod and cockpit points) and walks the children.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/dv_math.h"

// One tag of a node: a kind and two points in the node's space.
struct model_tag {
    model_tag* next = nullptr;
    int kind = 0;
    dvVector start;
    dvVector end;
};

// TODO(stand-in): model files, meshes, animation and drawing are not built yet; trees are put
// together in code (name, tags, children, local matrix) and nothing else of a model exists.
class dvModel
{
public:
    dvModel() = default;
    explicit dvModel(std::string name) : name_(std::move(name)) {}
    dvModel(const dvModel&) = delete;
    dvModel& operator=(const dvModel&) = delete;
    virtual ~dvModel();

    const char* getName() const { return name_.c_str(); }

    int getChildCount() const { return static_cast<int>(children_.size()); }
    dvModel* getChild(int i) const { return children_[static_cast<size_t>(i)].get(); }
    // Takes ownership of the child; returns it.
    dvModel* addChild(std::unique_ptr<dvModel> child);

    // Head of the tag list, in the order the tags were added.
    const model_tag* getTags() const { return tags_; }
    void addTag(int kind, const dvVector& start, const dvVector& end);

    // The node's matrix relative to its parent.
    dvMatrix& localMatrix() { return local_; }
    const dvMatrix& localMatrix() const { return local_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<dvModel>> children_;
    model_tag* tags_ = nullptr;
    model_tag* last_tag_ = nullptr;
    dvMatrix local_;
};
