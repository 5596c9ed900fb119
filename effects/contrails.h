// Trail effects that follow a trail tag of a model node: smoke behind munitions, engine glow
// behind craft.
#pragma once

#include "core/vec3d.h"

class dvModel;
struct ModelTag;

// An effect the effects manager updates and draws each frame until it is finished.
class dvFastEffect {
public:
    dvFastEffect() = default;
    dvFastEffect(const dvFastEffect&) = delete;
    dvFastEffect& operator=(const dvFastEffect&) = delete;
    virtual ~dvFastEffect() = default;

    // A node draws its effects in the main view by recording its transform for the effects
    // manager's later pass, and in other views by rendering them at once.
    // TODO(stand-in): effects neither record transforms nor render yet.
    virtual void captureTransform() {}
    virtual void render() {}
    bool useCapturedTransform = true;

    bool finished = false;
    dvFastEffect* next_effect = nullptr;  // the manager's list
};

// TODO(stand-in): trails are not drawn or aged yet; a trail keeps what it was made with.
class dvFastContrail : public dvFastEffect {
public:
    dvModel* node = nullptr;
    ModelTag* tag = nullptr;
    vec3d origin{};  // the floating origin the trail is drawn relative to
};

class dvFastSmokeContrail final : public dvFastContrail {
public:
    dvFastSmokeContrail(int smoke_kind, dvModel* at, double x, double y, double z, int zero, int flag);

    int kind = 0;
    int last_flag = 0;
};

class dvFastLaserContrail final : public dvFastContrail {
public:
    dvFastLaserContrail(dvModel* at, double x, double y, double z);
};
