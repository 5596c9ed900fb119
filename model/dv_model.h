// A node of a model tree: name, tag list, children and matrices. The object code reads the tags
// (weapon, bay, pod and cockpit points) and walks the children.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dv_math.h"

class dvFastContrail;
class dvFastEffect;

// Mesh flags: the mesh is left out of its node's bounds.
inline constexpr uint32_t MESH_NO_BOUNDS = 1;

// Tag kinds read by the model code.
inline constexpr int TAG_TRAIL = 10;

// One tag of a node: a kind and two points in the node's space. A trail tag carries at most one
// trail effect.
struct model_tag {
    model_tag* next = nullptr;
    int kind = 0;
    dvVector start;
    dvVector end;
    dvFastContrail* effect = nullptr;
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
    model_tag* getTags() { return tags_; }
    void addTag(int kind, const dvVector& start, const dvVector& end);

    // The node's matrix relative to its parent.
    dvMatrix& localMatrix() { return local_; }
    const dvMatrix& localMatrix() const { return local_; }

    // TODO(stand-in): the drawing code that accumulates the node's matrix over the tree each frame
    // is not built yet; the matrix stays as whoever built the tree set it (the identity at first).
    dvMatrix& accumulatedMatrix() { return accumulated_; }
    const dvMatrix& accumulatedMatrix() const { return accumulated_; }

    // Corners of the node's bounding box in its own space; (0, 0, 0) both until set.
    const dvVector& boundsMin() const { return bounds_min_; }
    const dvVector& boundsMax() const { return bounds_max_; }
    void setBounds(const dvVector& min, const dvVector& max);

    // The node's mesh: its vertices in the node's space and its flags.
    const std::vector<dvVector>& meshVertices() const { return mesh_vertices_; }
    uint32_t meshFlags() const { return mesh_flags_; }
    void setMesh(std::vector<dvVector> vertices, uint32_t flags);

    // The draw effect of the tree (cloak and jump transitions) and the electricity shimmer.
    // TODO(stand-in): nothing is drawn yet; the node keeps the last settings it was given.
    void setEffect(int mode, float strength, int percent, const char* texture, bool flag_a, bool flag_b,
                   const void* program);
    void setEffectDuration(float seconds);
    // Progress 0..1 of the running draw effect.
    // TODO(stand-in): nothing draws yet, so a started effect has run its course at once.
    virtual float effectProgress() const { return 1.0f; }
    // Starts or clears the transporter shimmer of the model.
    // TODO(stand-in): nothing is drawn yet; clearing ends the running draw effect.
    void setTransporterEffect(bool on);
    // Switches the shimmer on or off over the node and all its descendants.
    void setElectricityTree(bool on);
    // The world matrix the node was last drawn with (the root's places the whole model).
    const dvMatrix& getWorldMatrix() const { return world_; }
    void setWorldMatrix(const dvMatrix& matrix) { world_ = matrix; }

    // Break-apart of a wreck: the clock is 0 while the tree is whole and counts from 1 once it
    // breaks; `advanceBreakApart` does not stop it at the end time, the caller compares.
    // TODO(stand-in): the pieces' own motion (delays, offsets, spin, bounces, fading, smoke
    // trails) is not built yet; only the clocks run, the same on every node.
    void setScatter(float factor);
    void setDebrisGravity(float gravity);
    void breakApart();
    void advanceBreakApart(int dt);
    // Returns every node to whole and takes the attached effect out of the effects manager.
    void resetState();
    int breakClock() const { return debris_clock_; }
    void setBreakClock(int clock) { debris_clock_ = clock; }
    int breakStart() const { return debris_count_base_; }
    int breakEnd() const { return debris_end_; }
    float scatter() const { return debris_speed_; }
    float debrisGravity() const { return debris_gravity_; }

    // Effects drawn on the node, each once; the effects manager owns them.
    void addEffect(dvFastEffect* effect);
    bool hasEffect(const dvFastEffect* effect) const;
    const std::vector<dvFastEffect*>& effects() const { return effects_; }
    // The instance's one slot for an attached effect (a wreck's explosion); the effects manager
    // owns it.
    dvFastEffect* attachedEffect() const { return attached_effect_; }
    void setAttachedEffect(dvFastEffect* effect) { attached_effect_ = effect; }

    int effectMode() const { return effect_mode_; }
    float effectStrength() const { return effect_strength_; }
    int effectPercent() const { return effect_percent_; }
    const std::string& effectTexture() const { return effect_texture_; }
    float effectDuration() const { return effect_duration_; }
    bool electricity() const { return electricity_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<dvModel>> children_;
    model_tag* tags_ = nullptr;
    model_tag* last_tag_ = nullptr;
    dvMatrix local_;
    dvMatrix accumulated_;
    dvVector bounds_min_;
    dvVector bounds_max_;
    std::vector<dvVector> mesh_vertices_;
    uint32_t mesh_flags_ = 0;
    int effect_mode_ = -1;
    float effect_strength_ = 0.0f;
    int effect_percent_ = 0;
    std::string effect_texture_;
    float effect_duration_ = 0.0f;
    bool electricity_ = false;
    dvMatrix world_;
    int debris_clock_ = 0;
    int debris_count_base_ = 0;
    int debris_end_ = 0;
    float debris_speed_ = 1.0f;
    float debris_gravity_ = 0.0f;
    std::vector<dvFastEffect*> effects_;
    dvFastEffect* attached_effect_ = nullptr;
};
