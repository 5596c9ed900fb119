// Hits on objects: the shield sphere that flashes for 3.5 s after a hit (blue and distorting the
// screen while strong, red when weak), and the fireball and sparks at the hit point of a hull.
#pragma once

#include "effects/fast_effects.h"

class dvFastShield final : public dvFastEffect {
public:
    static constexpr float flash_seconds = 3.5f;

    explicit dvFastShield(dvModel* shielded);
    ~dvFastShield() override;

    // Restarts the flash from a hit towards the point; the direction is not used.
    void flash(const dvVector& point, const dvVector& direction, float strength);
    void update(float dt) override;
    void render() override;

    float strength = 0.0f;
    float flashTime = -1.0f;  // seconds since the last hit; -1 while idle
    dvVector hitPoint;
    dvVector halfExtent{1.0f, 1.0f, 1.0f};
    dvVector centre{0.0f, 0.0f, 0.0f};
    int32_t redTexture = -1;
    int32_t blueTexture = -1;

private:
    void drawDistortion(ShaderProgram& program) const;
};

// A fireball (or an electric crackle) at a hit point of a model.
class dvFastImpact final : public dvFastParticles {
public:
    dvFastImpact(dvModel* hit, const dvVector& position, const dvVector& normal, bool lightning);
    void setTechnique(ShaderProgram& program) override;

    dvVector point;
    dvVector direction;  // unit
};

// A spray of sparks at a hit point of a model's armour.
class dvFastArmorImpactFX final : public dvFastParticles {
public:
    dvFastArmorImpactFX(dvModel* hit, const dvVector& position);
    void setTechnique(ShaderProgram& program) override;

    dvVector point;
};

// A model's world box size divided by the reference craft's, (1, 1, 1) without a model.
dvVector model_extent_scale(const dvModel* model);
