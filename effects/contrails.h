// Trails left behind a moving point of a model: exhaust streaks at contrail tags, a craft's planet
// entry, the fire and smoke of damaged objects, breaking models and debris. The trail is sampled
// every frame into points stamped with the time they were laid and handed whole to "psys.fx".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "effects/fast_effects.h"
#include "effects/float4.h"

namespace platform::gpu {
class Effect;
}

// The newest points of a trail, newest first; laying a point past the capacity drops the oldest.
class TrailPoints {
public:
    explicit TrailPoints(int capacity);
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // i = 0 is the newest point.
    const Float4& at(int i) const;
    const Float4& oldest() const { return at(count_ - 1); }
    void pushNewest(const Float4& point);
    void dropOldest() { --count_; }
    void shift(float dx, float dy, float dz);

private:
    std::vector<Float4> ring_;
    int newest_ = 0;
    int count_ = 0;
};

// The trail itself; its subclasses draw it.
class dvFastContrail : public dvFastEffect {
public:
    // x, y and z are the view origin's coordinates to follow, or null for none.
    dvFastContrail(const double* x, const double* y, const double* z);

    void update(float dt) override;
    void render() override {}
    // The renderer's world matrix alone: the trail is laid in world space.
    void captureTransform() override;

    // The longest the trail may be: 1000 for 0 or less.
    int trailLimit() const { return maxPositions > 0 ? maxPositions : 1000; }

    TrailPoints trail{1000};
    int32_t maxPositions = 50;
    int32_t emittedCount = 50;
    int32_t samplingMode = 0;  // 0 time, 1 distance, 2 distance with a time fill
    float spacing = 0.02f;
    float segmentLength = -1.0f;
    float trailTime = 0.0f;
    float lastEmitTime = 0.0f;
    float maxAge = 0.0f;
    dvVector emitterPosition{0.0f, 0.0f, 0.0f};
    bool updated = false;
    double originCopy[3] = {};
    const double* originRef[3] = {};
    bool stopping = false;  // the owner let go: no new points
    bool finished = false;

protected:
    // The trail's capacity once a subclass has fixed `maxPositions`.
    void sizeTrail() { trail = TrailPoints(trailLimit()); }

private:
    void followOrigin();
    void sampleByTime(const dvVector& emitter);
    void sampleByDistance(const dvVector& emitter, float dt);
    void trimByAge();
};

// A flare at the emitter and a ribbon along the trail.
class dvFastLaserContrail final : public dvFastContrail {
public:
    dvFastLaserContrail(dvModel* node, const double* x, const double* y, const double* z);
    ~dvFastLaserContrail() override;
    void render() override;

    int32_t beamTexture = -1;
    int32_t flareTexture = -1;
    float laserThickness = 1.0f;
    float widthScale = 1.0f;
    float maxLength = 10.0f;

private:
    // Emitter first, then the trail with the running distance in w.
    int fillEntries();
    std::vector<Float4> entries_;
};

// One of five kinds of smoke and fire trail.
class dvFastSmokeContrail final : public dvFastContrail {
public:
    static constexpr int random_count = 150;
    static constexpr int chunk_entries = 100;

    dvFastSmokeContrail(int type, dvModel* node, const double* x, const double* y, const double* z, bool planetary,
        bool styleFlag);
    ~dvFastSmokeContrail() override;
    void render() override;

    int32_t fireTexture = -1;
    int32_t smokeTexture = -1;
    int32_t shadeTexture = -1;
    bool planetary = false;
    bool styleFlag = false;
    bool smallSource = false;
    float randomNumbers[random_count] = {};
    float alpha = 1.0f;
    float contrailSize = 0.0f;
    int32_t contrailType = 1;

private:
    void applySettings(dvModel* node);
    int fillEntries();
    void setBodyParameters(platform::gpu::Effect& effect, int n) const;
    bool drawnUpward(int n) const;
    void drawBody(ShaderProgram& program, int n, bool upward);
    void drawHead(ShaderProgram& program, int n, bool upward);
    void drawQuads(int quads, bool upward) const;
    std::vector<Float4> entries_;
};

// A laser contrail's tuning for one model (contrails.ini).
struct ContrailDef {
    std::string name;
    std::string beamTexture;
    std::string flareTexture;
    float thicknessScale = 0.0f;
    float lengthScale = 0.0f;
    float sizeScale = 0.0f;
};

extern std::vector<ContrailDef> contrail_defs;

// The records of a contrails.ini text: six lines each, '#' lines skipped, a partial last record
// dropped.
std::vector<ContrailDef> read_contrail_defs(std::string_view text);

// The first definition for a model base name, in any case; null when none.
const ContrailDef* find_contrail_def(const std::string& name);
