// Synthesised sound effects of the demo data: engine and weather loops that repeat without a
// click, noise-burst shots and blasts, beeps, an alarm and tone voices. Mono samples -1..1.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int effect_rate = 22050;

enum class EffectKind {
    engine,  // a tonal loop
    hiss,    // a noise loop (wind, rain, jets, breath)
    rattle,  // a loop of gun bursts
    shot,
    blast,
    beep,
    alarm,
    voice,
};

// The seed varies pitch and timing so that sounds of one kind differ.
std::vector<float> synthesise_effect(EffectKind kind, uint32_t seed);
