// The point lights of one flush of the model queue: the four nearest to the viewer.
#pragma once

#include <array>

class Gfx;
class ShaderProgram;

inline constexpr int queue_light_slot_count = 4;

class QueueLightSlots
{
public:
    // The slot a light at distance d takes: the first free one; else the farthest held (the
    // first of equally far ones) when it is farther than d; -1 when the light is dropped.
    int take(float distance);
    int used() const;
    float distance(int slot) const { return distances_[slot]; }

private:
    std::array<float, queue_light_slot_count> distances_{-1.0f, -1.0f, -1.0f, -1.0f};
};

// Fills the slots from the renderer's enabled point lights and sets "pLight[n]", "lAttn[n]"
// and "npLights" on the lighting effect.
QueueLightSlots queue_point_lights(const Gfx& gfx, ShaderProgram* lighting);
