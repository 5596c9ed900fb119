#include "model/dv_model.h"

#include <algorithm>
#include <new>

#include "core/diagnostics.h"
#include "effects/effects_manager.h"

dvModel::~dvModel()
{
    while (tags_ != nullptr) {
        model_tag* const next = tags_->next;
        delete tags_;
        tags_ = next;
    }
}

dvModel* dvModel::addChild(std::unique_ptr<dvModel> child)
{
    children_.push_back(std::move(child));
    return children_.back().get();
}

void dvModel::addTag(int kind, const dvVector& start, const dvVector& end)
{
    model_tag* const tag = new (std::nothrow) model_tag{nullptr, kind, start, end};
    if (tag == nullptr)
        alloc_failed(".\\dvModel", __LINE__);
    if (last_tag_ != nullptr)
        last_tag_->next = tag;
    else
        tags_ = tag;
    last_tag_ = tag;
}

void dvModel::setBounds(const dvVector& min, const dvVector& max)
{
    bounds_min_ = min;
    bounds_max_ = max;
}

void dvModel::setMesh(std::vector<dvVector> vertices, uint32_t flags)
{
    mesh_vertices_ = std::move(vertices);
    mesh_flags_ = flags;
}

void dvModel::setEffect(int mode, float strength, int percent, const char* texture, bool /*flag_a*/,
                        bool /*flag_b*/, const void* /*program*/)
{
    effect_mode_ = mode;
    effect_strength_ = strength;
    effect_percent_ = percent;
    effect_texture_ = texture != nullptr ? texture : "";
}

void dvModel::setTransporterEffect(bool on)
{
    if (!on)
        effect_mode_ = -1;
}

void dvModel::setEffectDuration(float seconds)
{
    effect_duration_ = seconds;
}

void dvModel::setElectricityTree(bool on)
{
    electricity_ = on;
    for (const std::unique_ptr<dvModel>& child : children_)
        child->setElectricityTree(on);
}

void dvModel::setScatter(float factor)
{
    debris_speed_ = factor;
    for (const std::unique_ptr<dvModel>& child : children_)
        child->setScatter(factor);
}

void dvModel::setDebrisGravity(float gravity)
{
    debris_gravity_ = gravity;
    for (const std::unique_ptr<dvModel>& child : children_)
        child->setDebrisGravity(gravity);
}

void dvModel::breakApart()
{
    // No animation tags are read yet, so the break-apart ends at clock 0.
    debris_end_ = 0;
    debris_count_base_ = debris_end_ + 1;
    debris_clock_ = 1;
    for (const std::unique_ptr<dvModel>& child : children_)
        child->breakApart();
}

void dvModel::advanceBreakApart(int dt)
{
    if (debris_clock_ == 0)
        return;
    debris_clock_ += dt;
    for (const std::unique_ptr<dvModel>& child : children_)
        child->advanceBreakApart(dt);
}

void dvModel::resetState()
{
    debris_clock_ = 0;
    debris_count_base_ = 0;
    debris_end_ = 0;
    debris_gravity_ = 0.0f;
    for (const std::unique_ptr<dvModel>& child : children_)
        child->resetState();
    if (attached_effect_ != nullptr) {
        effects_manager.destroyEffect(attached_effect_);
        attached_effect_ = nullptr;
    }
}

void dvModel::addEffect(dvFastEffect* effect)
{
    if (!hasEffect(effect))
        effects_.push_back(effect);
}

bool dvModel::hasEffect(const dvFastEffect* effect) const
{
    return std::find(effects_.begin(), effects_.end(), effect) != effects_.end();
}
