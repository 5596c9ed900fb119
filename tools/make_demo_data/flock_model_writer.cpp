/*
 * Builds a bird of three boxes, a body with two wing nodes, and two tracks that move it. Both
 * tracks come from the same builder, which is handed a function from frame number to wing angle.
 * The hinge offsets in the keys repeat those in the model, so the two must change together.
 */
#include "tools/make_demo_data/flock_model_writer.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/data_writers/animation_writer.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"

namespace {

namespace fs = std::filesystem;
using Float3 = AnimationImage::Float3;

constexpr int bird_frames = 4;
constexpr int bird_rate = 8;
constexpr float bird_half_span = 1.5f;

ModelMeshSource bird_part(const char* name, const ModelFloat3& min, const ModelFloat3& max)
{
    ModelMaterialSource material;
    material.textures[0] = "DEMOSHIP.bmp";
    return model_box_mesh(name, min, max, material);
}

// A body along z with a wing on each side, hinged at the body's edge.
ModelFileSource bird_model()
{
    ModelFileSource file;
    file.root.mesh = bird_part("body", {-0.2f, -0.15f, -0.6f}, {0.2f, 0.15f, 0.6f});
    ModelNodeSource left;
    left.mesh = bird_part("wing_l", {-bird_half_span, -0.03f, -0.3f}, {0.0f, 0.03f, 0.3f});
    // The wing's box ends at its own origin, so this offset puts the hinge on the body's edge and
    // a turn swings the wing about that edge.
    left.rows[3] = {-0.2f, 0, 0};
    ModelNodeSource right;
    right.mesh = bird_part("wing_r", {0.0f, -0.03f, -0.3f}, {bird_half_span, 0.03f, 0.3f});
    right.rows[3] = {0.2f, 0, 0};
    file.root.children = {left, right};
    return file;
}

// A wing's key: turned about the body's axis (z) by the angle, at its hinge.
std::array<Float3, 4> wing_key(float angle, float hinge)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {Float3{c, s, 0}, Float3{-s, c, 0}, Float3{0, 0, 1}, Float3{hinge, 0, 0}};
}

// One track: the body still, the wings raised by the frame's angle, mirrored.
std::vector<uint8_t> bird_track(float (*wingAngle)(int))
{
    // The keys go in by node, all frames of one before the next: body, left wing, right wing, as
    // in bird_model.
    AnimationImage image(bird_frames, bird_rate);
    image.flags(0);
    for (int f = 0; f < bird_frames; ++f)
        image.keyMatrix(Float3{0, 0, 0});
    image.flags(0);
    // The left wing reaches toward -x, so it takes the negated angle to rise together with the
    // right one.
    for (int f = 0; f < bird_frames; ++f)
        image.keyMatrix(wing_key(-wingAngle(f), -0.2f));
    image.flags(0);
    for (int f = 0; f < bird_frames; ++f)
        image.keyMatrix(wing_key(wingAngle(f), 0.2f));
    return image.finish();
}

float bird_glide(int)
{
    return 0.1f;
}

float bird_beat(int frame)
{
    // A quarter turn per frame gives 0, 0.6, 0 and -0.6 radians; a fifth frame would be 0 again,
    // so the beat repeats smoothly.
    return 0.6f * std::sin(1.5707964f * static_cast<float>(frame));
}

}  // namespace

bool write_flock_models(const DemoDataDirs& dirs)
{
    const fs::path models = dirs.out / "Models";
    const fs::path animations = models / "Animations";
    return write_file_image(models / "BIRD.3D", model_file_image(bird_model())) &&
           write_text_file(models / "BIRD.ini", "8\nBIRD_GLIDE Glide\nBIRD_BEAT Beat\n") &&
           write_file_image(animations / "BIRD_GLIDE.3D", bird_track(bird_glide)) &&
           write_file_image(animations / "BIRD_BEAT.3D", bird_track(bird_beat));
}
