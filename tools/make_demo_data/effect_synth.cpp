/*
 * Builds each sound as a buffer of float samples from sines and filtered noise. synthesise_effect
 * turns the seed into one SynthRandom and hands it by reference to the builder for the kind; only
 * the alarm draws nothing from it. Every draw moves that shared state on, so adding, removing or
 * reordering one changes whatever is drawn after it in the same sound. Sounds meant to loop rely
 * on whole cycles, wrapped filtering or a quiet tail, while the others fade at both ends.
 */
#include "tools/make_demo_data/effect_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float synth_two_pi = 2.0f * std::numbers::pi_v<float>;

// A small deterministic generator, so that the demo data is the same on every build.
struct SynthRandom {
    uint32_t state;

    float next()  // -1..1
    {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits, which repeat soonest in a generator of this sort, leaves 24
        // bits that a float holds exactly: 0 gives -1, and the largest value falls just short of
        // 1.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
    // Gives 0 to n - 1 for a positive n: a draw of 0 with n = 60 gives 30.
    int below(int n) { return int((next() + 1.0f) * 0.5f * float(n)) % n; }
};

std::vector<float> synth_silence(float seconds)
{
    return std::vector<float>(size_t(seconds * effect_rate), 0.0f);
}

float synth_sine(float hz, size_t i)
{
    return std::sin(synth_two_pi * hz * float(i) / effect_rate);
}

// Rises over attack and falls over release seconds, so that nothing starts or ends with a click.
float synth_ramp(size_t i, size_t count, float attack, float release)
{
    // Both times must be above zero, and i must not pass count, as count - i is unsigned. An
    // attack of 0.005 seconds reaches full level after about 110 samples.
    const float t = float(i) / effect_rate;
    const float left = float(count - i) / effect_rate;
    return std::min({1.0f, t / attack, left / release});
}

// Low-passed noise, filtered round the loop twice so that its end runs on into its start.
std::vector<float> synth_loop_noise(SynthRandom& random, size_t count, float smoothing)
{
    std::vector<float> noise(count);
    for (float& value : noise)
        value = random.next();
    std::vector<float> out(count);
    float state = 0.0f;
    // The second pass starts from the state the first one ended with; a single pass would start
    // from 0 and jump at the join.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            state += (noise[i] - state) * smoothing;
            out[i] = state;
        }
    }
    const float peak = std::max(1e-6f, *std::max_element(out.begin(), out.end(),
        [](float a, float b) { return std::abs(a) < std::abs(b); }));
    for (float& value : out)
        value /= std::abs(peak);
    return out;
}

// Loops last whole seconds and every frequency is whole hertz, so each repeats exactly.
std::vector<float> synth_engine(SynthRandom& random)
{
    std::vector<float> out = synth_silence(2.0f);
    const float base = float(45 + random.below(60));
    const float throb = float(2 + random.below(4));
    for (size_t i = 0; i < out.size(); ++i) {
        // The third partial lies one hertz off the true harmonic, so it drifts against the others
        // once a second: a base of 45 gives 45, 90 and 136 Hz.
        const float tone = 0.5f * synth_sine(base, i) + 0.3f * synth_sine(2.0f * base, i)
            + 0.15f * synth_sine(3.0f * base + 1.0f, i);
        out[i] = 0.6f * tone * (0.8f + 0.2f * synth_sine(throb, i));
    }
    return out;
}

std::vector<float> synth_hiss(SynthRandom& random)
{
    const size_t count = size_t(4 * effect_rate);
    std::vector<float> out = synth_loop_noise(random, count, 0.05f + 0.2f * (random.next() + 1.0f));
    const float gust = float(1 + random.below(2)) * 0.5f;  // whole cycles in the four seconds
    for (size_t i = 0; i < count; ++i)
        out[i] *= 0.35f * (0.7f + 0.3f * synth_sine(gust, i));
    return out;
}

void synth_add_burst(std::vector<float>& out, SynthRandom& random, size_t start, float seconds, float decay,
    float level)
{
    // A burst is cut at the end of the buffer. The start must not lie past that end, or the
    // unsigned subtraction wraps.
    const size_t count = std::min(out.size() - start, size_t(seconds * effect_rate));
    float state = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / effect_rate;
        state += (random.next() - state) * 0.35f;
        out[start + i] += level * state * std::exp(-t / decay) * std::min(1.0f, t / 0.002f)
            * synth_ramp(i, count, 0.002f, 0.01f);
    }
}

std::vector<float> synth_rattle(SynthRandom& random)
{
    std::vector<float> out = synth_silence(0.6f);
    // Bursts start 2205 samples (0.1 seconds) apart and last 0.09, so each dies out before the
    // next and the loop joins in silence.
    for (int burst = 0; burst < 6; ++burst)
        synth_add_burst(out, random, size_t(burst) * out.size() / 6, 0.09f, 0.015f, 0.9f);
    return out;
}

std::vector<float> synth_shot(SynthRandom& random, float seconds, float decay)
{
    std::vector<float> out = synth_silence(seconds);
    synth_add_burst(out, random, 0, seconds, decay, 1.0f);
    const float pitch = 300.0f + 200.0f * (random.next() + 1.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / effect_rate;
        // The phase pitch * t * (1 - t) makes the frequency pitch * (1 - 2t): 500 Hz falls to 150
        // by 0.35 seconds. Past half a second it climbs again, under the decay.
        out[i] = 0.8f * out[i] + 0.25f * std::sin(synth_two_pi * pitch * t * (1.0f - t)) * std::exp(-t / decay)
            * synth_ramp(i, out.size(), 0.002f, 0.01f);
    }
    return out;
}

std::vector<float> synth_beep(SynthRandom& random)
{
    std::vector<float> out = synth_silence(0.15f);
    const float hz = float(600 + 100 * random.below(8));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = 0.5f * synth_sine(hz, i) * synth_ramp(i, out.size(), 0.005f, 0.005f);
    return out;
}

std::vector<float> synth_alarm()
{
    std::vector<float> out = synth_silence(1.2f);
    for (size_t i = 0; i < out.size(); ++i) {
        // A quarter second holds 220 cycles of 880 Hz or 165 of 660 Hz, so both tones are near a
        // zero crossing at each switch.
        const bool high = (i / (effect_rate / 4)) % 2 == 0;
        out[i] = 0.6f * synth_sine(high ? 880.0f : 660.0f, i) * synth_ramp(i, out.size(), 0.01f, 0.02f);
    }
    return out;
}

// Syllables of a buzzing tone with a wavering pitch: a voice's rhythm without words.
std::vector<float> synth_voice(SynthRandom& random)
{
    const int syllables = 2 + random.below(3);
    const float base = 110.0f + 100.0f * (random.next() + 1.0f) * 0.5f;
    std::vector<float> out;
    for (int s = 0; s < syllables; ++s) {
        const size_t count = size_t((0.1f + 0.03f * (random.next() + 1.0f)) * effect_rate);
        const float pitch = base * (1.0f + 0.1f * random.next());
        float phase = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            // The phase is summed step by step because the pitch wavers; multiplying the changing
            // pitch by the time would swing it ever wider.
            phase += synth_two_pi * pitch * (1.0f + 0.02f * synth_sine(6.0f, i)) / effect_rate;
            float value = 0.0f;
            for (int harmonic = 1; harmonic <= 5; ++harmonic)
                value += std::sin(phase * float(harmonic)) / float(harmonic);
            const float swell = std::sin(std::numbers::pi_v<float> * float(i) / float(count));
            out.push_back(0.35f * value * swell * swell);
        }
        out.resize(out.size() + size_t(0.03f * effect_rate), 0.0f);
    }
    return out;
}

}  // namespace

std::vector<float> synthesise_effect(EffectKind kind, uint32_t seed)
{
    // The odd multiplier gives every seed its own state and sets neighbouring seeds far apart; the
    // product wraps at 32 bits.
    SynthRandom random{seed * 2654435761u + 1u};
    switch (kind) {
    case EffectKind::engine:
        return synth_engine(random);
    case EffectKind::hiss:
        return synth_hiss(random);
    case EffectKind::rattle:
        return synth_rattle(random);
    case EffectKind::shot:
        return synth_shot(random, 0.35f, 0.06f);
    case EffectKind::blast:
        return synth_shot(random, 1.6f, 0.35f);
    case EffectKind::beep:
        return synth_beep(random);
    case EffectKind::alarm:
        return synth_alarm();
    case EffectKind::voice:
        return synth_voice(random);
    }
    return {};
}
