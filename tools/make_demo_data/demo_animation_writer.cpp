/*
 * Builds the demo's animated models and writes them with their animations, the beacon first and
 * then the person. A model's source is made once and its animations are derived from that same
 * source or from the shared pose tracks, so the two stay in step. The animations are gathered in a
 * vector whose order must match the names in the model's .ini list, since the pack is made from
 * that vector. Writes are chained, and the first that fails stops the rest.
 */
#include "tools/make_demo_data/demo_animation_writer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "tools/data_writers/animation_writer.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"
#include "tools/make_demo_data/demo_person_tracks.h"

namespace {

namespace fs = std::filesystem;
using Float3 = AnimationImage::Float3;

constexpr uint32_t demo_vertex_animated = 0x4;
constexpr int demo_frames = 4;
constexpr int demo_person_rate = 6;

// Only the name is stored; the bitmaps used here are written to the models folder by
// write_demo_models.
ModelMaterialSource demo_anim_material(const char* texture)
{
    ModelMaterialSource material;
    material.textures[0] = texture;
    return material;
}

// The beacon: a vertex-animated mast with a lamp on top.
ModelFileSource demo_beacon()
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh("mast", {-1, 0, -1}, {1, 6, 1}, demo_anim_material("DEMOSTATION.bmp"));
    // Only the mast is flagged: its animation stores corners for each frame, while the lamp's
    // stores nothing but key matrices.
    file.root.mesh.flags = demo_vertex_animated;
    ModelNodeSource lamp;
    lamp.mesh = model_box_mesh("lamp", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, demo_anim_material("JUMP.bmp"));
    lamp.rows[3] = {0, 6, 0};
    file.root.children = {lamp};
    return file;
}

// One beacon animation: the mast's corners scaled per frame, the lamp placed by its key matrix.
std::vector<uint8_t> demo_beacon_animation(const ModelFileSource& beacon, float (*mastScale)(int), float (*lampTurn)(int))
{
    const ModelMeshSource& mast = beacon.root.mesh;
    // The 8 is the rate, the argument that takes demo_person_rate for the person, not the mast's
    // corner count.
    AnimationImage image(demo_frames, 8);
    image.flags(0);
    for (int f = 0; f < demo_frames; ++f) {
        const float s = mastScale(f);
        std::vector<Float3> corners;
        for (const ModelFloat3& p : mast.positions)
            corners.push_back({p[0] * s, p[1], p[2] * s});
        image.keyMatrix(Float3{0, 0, 0});
        // The box takes the same sideways scale as the corners, or it would not enclose them: at
        // scale 1.4 the mast reaches from -1.4 to 1.4 in x and z, its height unchanged.
        image.frameBox({mast.boxMin[0] * s, mast.boxMin[1], mast.boxMin[2] * s}, {mast.boxMax[0] * s, mast.boxMax[1], mast.boxMax[2] * s});
        image.vertexFrame(corners, mast.normals);
    }
    image.flags(0);
    for (int f = 0; f < demo_frames; ++f) {
        const float a = lampTurn(f);
        // Three rows turn the lamp about the upright axis and the fourth places it; that 6 repeats
        // the lamp's resting height in demo_beacon, the top of the mast, and must change with it.
        image.keyMatrix({Float3{std::cos(a), 0, -std::sin(a)}, Float3{0, 1, 0}, Float3{std::sin(a), 0, std::cos(a)}, Float3{0, 6, 0}});
    }
    return image.finish();
}

// Over the four frames this gives 1.0, 1.2, 1.4 and 1.0, so the pulse ends at the size it began
// with.
float demo_pulse_scale(int frame)
{
    return 1.0f + 0.2f * static_cast<float>(frame % 3);
}

float demo_still(int)
{
    return 1.0f;
}

float demo_no_turn(int)
{
    return 0.0f;
}

// The angle is in radians: 0, 90, 180 and 270 degrees over the four frames, so a further step
// would be the first pose again.
float demo_quarter_turns(int frame)
{
    return 1.5707964f * static_cast<float>(frame);
}

// The walk carries its own rest shape: the stored body, a little narrower.
AnimationImage::Extension demo_walk_shape(const ModelFileSource& person)
{
    const ModelMeshSource& body = person.root.mesh;
    AnimationImage::Extension shape;
    for (const ModelBoneSource& bone : body.bones)
        shape.binds.push_back(bone.bind);
    shape.origin = body.boxMin;
    // The extent holds the box's upper corner, not its size; the positions below are packed
    // against these same two corners.
    shape.extent = body.boxMax;
    for (const ModelFloat3& p : body.positions) {
        const auto step = [](float v, float low, float high, float steps) {
            return static_cast<uint32_t>(std::lround((v - low) / (high - low) * steps));
        };
        // Eleven bits of x, eleven of y and ten of z share one word. A value outside the box would
        // spill into its neighbour's bits; narrowing x keeps it inside because the body's box is
        // centred on x = 0. A hand's edge at x = 0.225 becomes 0.2025, which in the box from
        // -0.225 to 0.225 is 0.95 of the way, step 1945 of 2047.
        shape.packedPositions.push_back(step(p[0] * 0.9f, body.boxMin[0], body.boxMax[0], 2047) << 21 |
                                        step(p[1], body.boxMin[1], body.boxMax[1], 2047) << 10 |
                                        step(p[2], body.boxMin[2], body.boxMax[2], 1023));
    }
    shape.normals = body.normals;
    return shape;
}

bool write_beacon(const fs::path& models, const fs::path& animations)
{
    const ModelFileSource beacon = demo_beacon();
    // Pulse, then spin: the .ini list and the two single files below follow this order.
    const std::vector<std::vector<uint8_t>> moves = {demo_beacon_animation(beacon, demo_pulse_scale, demo_no_turn),
                                                     demo_beacon_animation(beacon, demo_still, demo_quarter_turns)};
    return write_file_image(models / "BEACON.3D", model_file_image(beacon)) &&
           write_text_file(models / "BEACON.ini",
                           "; The frame total is counted from the animation files; the frames come from BEACON.3DM\n"
                           "[counted]\nBEACON_PULSE Pulse\nBEACON_SPIN Spin\n") &&
           write_file_image(animations / "BEACON_PULSE.3D", moves[0]) && write_file_image(animations / "BEACON_SPIN.3D", moves[1]) &&
           write_file_image(animations / "BEACON.3DM", animation_pack(moves));
}

// Every body shares the tracks, which come in one pack named by the list.
bool write_person(const fs::path& models, const fs::path& animations)
{
    const ModelFileSource person = demo_person_model();
    const AnimationImage::Extension walkShape = demo_walk_shape(person);
    std::string list;
    std::vector<std::vector<uint8_t>> moves;
    int frames = 0;
    for (const DemoPersonTrack& track : demo_person_tracks()) {
        const bool walk = track.name == "Walk";
        // Just the walk passes a rest shape; the other tracks pass null.
        moves.push_back(demo_person_animation(track.frames, demo_person_rate, walk ? &walkShape : nullptr));
        frames += static_cast<int>(track.frames.size());
        list += "PERSON_" + track.name + " " + track.name + "\n";
    }
    // The total heads the list but is known only after the loop, so it is put in front here.
    list = std::to_string(frames) + "\n[PERSON]\n" + list;
    // The soldiers and crew of the world, then the player's own person of each career.
    static constexpr const char* bodies[] = {"MARINE", "CREWMAN", "OFFICER_MCMDR", "OFFICER_FCMDR", "PILOT_MALE",
        "PILOT_FEMALE", "MARINE_INFANTRY", "MARINE_EFORCE", "MARINE_AFORCE", "MARINE_RFORCE", "MARINE_ECORPS",
        "MARINE_MCORPS", "MARINE_SFORCE"};
    // One image serves all the bodies, so their model files differ in name alone.
    const std::vector<uint8_t> body = model_file_image(person);
    for (const char* name : bodies) {
        const std::string stem = name;
        if (!write_file_image(models / (stem + ".3D"), body) || !write_text_file(models / (stem + ".ini"), list))
            return false;
    }
    return write_file_image(animations / "PERSON.3DM", animation_pack(moves));
}

}  // namespace

bool write_demo_animations(const DemoDataDirs& dirs)
{
    const fs::path models = dirs.out / "Models";
    // Animation files share the models' extension: they live below the models folder, where the
    // preload, which reads the folder's own files only, does not take them for models.
    const fs::path animations = models / "Animations";
    std::error_code error;
    // This also creates the models folder when it is missing, and a folder that already exists is
    // no error.
    fs::create_directories(animations, error);
    if (error) {
        std::fprintf(stderr, "make_demo_data: %s: %s\n", animations.c_str(), error.message().c_str());
        return false;
    }
    return write_beacon(models, animations) && write_person(models, animations);
}
