// The demo person: a skinned body of boxes (pelvis, legs, torso with head, arms) sized so that its
// eyes are where the game looks from, and the six empty nodes its gear hangs on. A pose bends the
// body; the same pose places the bones and the gear nodes, so gear follows the limb it hangs on.
#pragma once

#include <array>
#include <vector>

#include "tools/data_writers/animation_writer.h"
#include "tools/data_writers/model_writer.h"

// Angles in degrees. Model axes: x to the person's left, y up, z ahead.
struct DemoPersonPose {
    float pitch = 0.0f;        // the whole body turned about its side axis at the feet: -90 lies face down, head ahead
    float roll = 0.0f;         // the whole body turned about its forward axis: 90 lies on its right side
    ModelFloat3 shift{};       // the whole body moved after the turns
    float lean = 0.0f;         // the chest bent forward at the waist
    float arms[2] = {};        // right, left: swung ahead from hanging (90 points ahead, 180 straight up)
    float armsOut[2] = {};     // right, left: swung out to the side (negative: in across the chest)
    float legs[2] = {};        // right, left: swung ahead from the hip
    float legsOut[2] = {};     // right, left: swung out to the side
};

ModelFileSource demo_person_model();

// One animation of the body: the skinned frames of the root, then the key frames of every gear
// node in tree order; `restShape` is the track's own rest shape, if any.
std::vector<uint8_t> demo_person_animation(const std::vector<DemoPersonPose>& frames, int rate,
    const AnimationImage::Extension* restShape);
