// A destroyed object's composite explosion: timed flare bursts scattered through the model's box
// and shockwaves at its centre (from specialfx.ini), six smoke trails flying out, and on a
// planet's surface a rising smoke cloud.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "effects/fast_effects.h"

class dvFastSmokeContrail;

struct ExplosionBurst {
    float start = 0.0f;  // seconds of explosion time; -1 until a shockwave is placed
    float duration = 0.0f;
    dvVector offset;
};

struct ExplosionComponent {
    static constexpr int kind_flare = 1;
    static constexpr int kind_shockwave = 2;

    std::string texture;
    int count = 1;
    int kind = kind_flare;
    std::vector<ExplosionBurst> bursts;
    int textureIndex = -1;
};

struct ExplosionDef {
    std::string name;
    std::vector<ExplosionComponent> components;
};

extern std::vector<ExplosionDef> explosion_defs;

// The definitions of a specialfx.ini text: only the "explosions" sections count.
std::vector<ExplosionDef> read_explosion_defs(std::string_view text);

class dvFastComplexExplosion final : public dvFastEffect {
public:
    static constexpr int trail_count = 6;
    // How long an explosion without flare bursts draws.
    static constexpr float bare_spread_time = 1.0f;

    dvFastComplexExplosion(bool planetary, dvModel* model, const char* name);
    ~dvFastComplexExplosion() override;

    void update(float dt) override;
    void render() override;
    // Follows its model: the centre moves with each new capture.
    void captureTransform() override;

    std::string file_name;
    std::vector<ExplosionComponent> components;
    float spreadTime = bare_spread_time;
    dvFastSmokeContrail* trails[trail_count] = {};
    dvVector trailOffsets[trail_count];
    dvVector trailVelocities[trail_count];
    int smokeTexture = -1;
    float gravity = 0.0f;
    float size = 0.0f;
    bool planetary = false;
    dvVector centre;
    float time = 0.0f;
    bool finished = false;

private:
    void buildBursts(const ExplosionDef& def, const dvVector& boxMin, const dvVector& extent);
    void makeTrails();
    void drawSmokeCloud(ShaderProgram& program) const;
    void drawBursts(ShaderProgram& program, int kind) const;
};
