// The effects manager: full-screen passes, flares and star streaks, and the effect definitions.
#pragma once

class dvFastEffect;
class dvMatrix;
class dvVector;
class ShaderProgram;

// TODO(stand-in): only the settings and loads start-up makes, and a list of registered effects;
// the effects issue builds the rest.
class EffectsManager {
public:
    EffectsManager() = default;
    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;
    ~EffectsManager();

    // Registers an effect for per-frame update and drawing; the manager owns it from then on.
    // Finished effects are deleted here, as the per-frame update will.
    void addEffect(dvFastEffect* effect);
    // Unregisters and deletes an effect at once.
    void destroyEffect(dvFastEffect* effect);
    // Registered effects still in play (finished ones wait for their deletion).
    int effectCount() const;
    // The star streaks of hyperspace travel around the viewer at the world matrix.
    void drawStarStreaks(const dvMatrix& world);
    // The starfield's streaks for the camera's speed (units per second) through the star points.
    // TODO(stand-in): the streak pass is not built yet; nothing is drawn.
    void drawStarStreaks(const dvVector& velocity, const dvVector* stars, int count) {}

    // The frame's full-screen pass (hyperjump blur, screen offsets, final blit) and the sun's
    // lens flares seen through the view matrix.
    // TODO(stand-in): the full-screen pass and the flares are not built yet; nothing is drawn.
    void postPass() {}
    void drawSunFlares(const dvMatrix& view) {}

    // The full-screen pulse of a hit on the player's craft.
    void startDamagePulse(float strength);

    // What the shader manager asks of the effects manager.
    // TODO(stand-in): no effect program draws models yet, no model is kept for the effect pass,
    // and there are no effect resources to load, release or rebuild.
    ShaderProgram* currentProgram() const { return nullptr; }
    void queueModel(void* model, const dvMatrix& matrix) {}
    void loadResources() {}
    void releaseDeviceObjects() {}
    void reloadDeviceObjects() {}

    // The full-screen pass of the planet transitions: 0 on, -1 off.
    int transitionPass = -1;

    void setHyperspaceEffects(bool on) { hyperspaceEffects = on; }
    bool getHyperspaceEffects() const { return hyperspaceEffects; }

private:
    bool hyperspaceEffects = true;
    dvFastEffect* effects = nullptr;
};

extern EffectsManager effects_manager;

// Load "contrails.ini" and "specialfx.ini".
void load_contrail_defs();
void load_specialfx_defs();
