// The effects manager: full-screen passes, flares and star streaks, and the effect definitions.
#pragma once

// TODO(stand-in): only the settings and loads start-up makes; the effects issue builds the rest.
class EffectsManager {
public:
    void setHyperspaceEffects(bool on) { hyperspaceEffects = on; }
    bool getHyperspaceEffects() const { return hyperspaceEffects; }

private:
    bool hyperspaceEffects = true;
};

extern EffectsManager effects_manager;

// Load "contrails.ini" and "specialfx.ini".
void load_contrail_defs();
void load_specialfx_defs();
