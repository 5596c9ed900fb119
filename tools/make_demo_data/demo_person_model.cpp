#include "tools/make_demo_data/demo_person_model.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using PersonRows = std::array<ModelFloat3, 3>;

enum PersonBone {
    person_bone_hips,
    person_bone_chest,
    person_bone_right_arm,
    person_bone_left_arm,
    person_bone_right_leg,
    person_bone_left_leg,
    person_bone_count
};

// The joints the bones turn about; the shoulders and hips are listed right, then left.
constexpr ModelFloat3 person_waist{0.0f, 0.72f, 0.0f};
constexpr ModelFloat3 person_shoulders[2] = {{-0.19f, 1.04f, 0.0f}, {0.19f, 1.04f, 0.0f}};
constexpr ModelFloat3 person_hip_joints[2] = {{-0.07f, 0.64f, 0.0f}, {0.07f, 0.64f, 0.0f}};

struct PersonPart {
    const char* name;
    ModelFloat3 min;
    ModelFloat3 max;
    PersonBone bone;
};

// 1.35 m tall, the eyes at 1.2 and the hands, held ahead, a little below them.
constexpr PersonPart person_parts[] = {
    {"pelvis", {-0.14f, 0.58f, -0.08f}, {0.14f, 0.72f, 0.08f}, person_bone_hips},
    {"torso", {-0.15f, 0.72f, -0.09f}, {0.15f, 1.08f, 0.09f}, person_bone_chest},
    {"head", {-0.075f, 1.1f, -0.075f}, {0.075f, 1.35f, 0.085f}, person_bone_chest},
    {"rarm", {-0.225f, 0.64f, -0.035f}, {-0.155f, 1.06f, 0.035f}, person_bone_right_arm},
    {"larm", {0.155f, 0.64f, -0.035f}, {0.225f, 1.06f, 0.035f}, person_bone_left_arm},
    {"rleg", {-0.12f, 0.0f, -0.06f}, {-0.02f, 0.64f, 0.06f}, person_bone_right_leg},
    {"lleg", {0.02f, 0.0f, -0.06f}, {0.12f, 0.64f, 0.06f}, person_bone_left_leg},
};

struct PersonGearNode {
    const char* name;
    PersonBone bone;
    ModelFloat3 rest;        // where the node sits on the standing body
    bool alongTheLimb;  // the node's forward axis runs down the limb, so a held weapon points where the arm points
};

// In the order the model's children are written; a weapon hangs from the hand, the wrist weapon a
// little above it, the side arm at the right hip, the long arm and the pack on the back.
constexpr PersonGearNode person_gear[] = {
    {"~Headgear", person_bone_chest, {0.0f, 1.3f, 0.0f}, false},
    {"~wristlaser", person_bone_right_arm, {-0.19f, 0.7f, 0.0f}, true},
    {"~rholsterhip", person_bone_hips, {-0.17f, 0.64f, 0.0f}, true},
    {"~weaponback", person_bone_chest, {0.0f, 0.95f, -0.1f}, false},
    {"~itemback", person_bone_chest, {0.0f, 0.9f, -0.1f}, false},
    {"~rweapon", person_bone_right_arm, {-0.19f, 0.64f, 0.0f}, true},
};

constexpr float person_radians = 3.14159265f / 180.0f;

// A turn and a move: a point p goes to p x turn + move (rows are the images of the axes, as the
// engine's matrices act on row vectors).
struct PersonRigid {
    PersonRows turn{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    ModelFloat3 move{};
};

using PersonBones = std::array<PersonRigid, person_bone_count>;

ModelFloat3 person_times(const ModelFloat3& p, const PersonRows& m)
{
    ModelFloat3 out{};
    for (int c = 0; c < 3; ++c)
        out[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c];
    return out;
}

PersonRows person_times(const PersonRows& a, const PersonRows& b)
{
    return {person_times(a[0], b), person_times(a[1], b), person_times(a[2], b)};
}

ModelFloat3 person_plus(const ModelFloat3& a, const ModelFloat3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

ModelFloat3 person_apply(const PersonRigid& r, const ModelFloat3& p)
{
    return person_plus(person_times(p, r.turn), r.move);
}

// First `first`, then `second`.
PersonRigid person_then(const PersonRigid& first, const PersonRigid& second)
{
    return {person_times(first.turn, second.turn), person_apply(second, first.move)};
}

// A turn about the side (x) axis that swings a limb hanging down ahead by `degrees`.
PersonRows person_swing_ahead(float degrees)
{
    const float c = std::cos(degrees * person_radians);
    const float s = std::sin(degrees * person_radians);
    return {ModelFloat3{1, 0, 0}, ModelFloat3{0, c, -s}, ModelFloat3{0, s, c}};
}

// A turn about the forward (z) axis that swings a limb hanging down toward +x by `degrees`.
PersonRows person_swing_left(float degrees)
{
    const float c = std::cos(degrees * person_radians);
    const float s = std::sin(degrees * person_radians);
    return {ModelFloat3{c, s, 0}, ModelFloat3{-s, c, 0}, ModelFloat3{0, 0, 1}};
}

// The turn about a joint.
PersonRigid person_about(const ModelFloat3& joint, const PersonRows& turn)
{
    const ModelFloat3 back{-joint[0], -joint[1], -joint[2]};
    return {turn, person_plus(person_times(back, turn), joint)};
}

// Out to the side is +x for the left limbs and -x for the right ones.
PersonRows person_swing_limb(float ahead, float out, int side)
{
    return person_times(person_swing_ahead(ahead), person_swing_left(side == 0 ? -out : out));
}

// Where each bone takes the points of the standing body.
PersonBones person_pose_bones(const DemoPersonPose& pose)
{
    PersonBones bones;
    const PersonRigid body{person_times(person_swing_ahead(pose.pitch), person_swing_left(-pose.roll)), pose.shift};
    const PersonRigid chest = person_then(person_about(person_waist, person_swing_ahead(-pose.lean)), body);
    bones[person_bone_hips] = body;
    bones[person_bone_chest] = chest;
    for (int side = 0; side < 2; ++side) {
        const PersonRows arm = person_swing_limb(pose.arms[side], pose.armsOut[side], side);
        const PersonRows leg = person_swing_limb(pose.legs[side], pose.legsOut[side], side);
        bones[person_bone_right_arm + side] = person_then(person_about(person_shoulders[side], arm), chest);
        bones[person_bone_right_leg + side] = person_then(person_about(person_hip_joints[side], leg), body);
    }
    return bones;
}

// The rotation (x, y, z, w) whose matrix, as the engine builds it from a quaternion, is `m`.
std::array<float, 4> person_quaternion_of(const PersonRows& m)
{
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        const float s = 2.0f * std::sqrt(trace + 1.0f);
        return {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    }
    if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const float s = 2.0f * std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
        return {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    }
    if (m[1][1] >= m[2][2]) {
        const float s = 2.0f * std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);
        return {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    }
    const float s = 2.0f * std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);
    return {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
}

// The joint each bone's bind is measured from: the bone's rest shape turns about it.
ModelFloat3 person_bone_joint(int bone)
{
    switch (bone) {
    case person_bone_chest: return person_waist;
    case person_bone_right_arm: return person_shoulders[0];
    case person_bone_left_arm: return person_shoulders[1];
    case person_bone_right_leg: return person_hip_joints[0];
    case person_bone_left_leg: return person_hip_joints[1];
    default: return ModelFloat3{};
    }
}

ModelMaterialSource person_skin()
{
    ModelMaterialSource material;
    material.textures[0] = "DEMOSHIP.bmp";
    return material;
}

// The parts as one mesh, each box's corners weighted to its bone.
ModelMeshSource person_body()
{
    ModelMeshSource body;
    body.name = "body";
    body.materials = {person_skin()};
    body.boxMin = {1e9f, 1e9f, 1e9f};
    body.boxMax = {-1e9f, -1e9f, -1e9f};
    for (const PersonPart& part : person_parts) {
        const ModelMeshSource box = model_box_mesh(part.name, part.min, part.max, person_skin());
        const auto first = static_cast<uint16_t>(body.positions.size());
        for (size_t i = 0; i < box.positions.size(); ++i) {
            body.positions.push_back(box.positions[i]);
            body.normals.push_back(box.normals[i]);
            body.weights.push_back({{part.bone, 0, 0, 0}, {1, 0, 0, 0}});
        }
        for (ModelFaceSource face : box.faces) {
            for (uint16_t& v : face.vertex)
                v = static_cast<uint16_t>(v + first);
            body.faces.push_back(face);
        }
        body.uvs = box.uvs;
        for (int c = 0; c < 3; ++c) {
            body.boxMin[c] = std::min(body.boxMin[c], part.min[c]);
            body.boxMax[c] = std::max(body.boxMax[c], part.max[c]);
        }
    }
    static constexpr const char* bone_names[person_bone_count] = {"hips", "chest", "rarm", "larm", "rleg", "lleg"};
    for (int bone = 0; bone < person_bone_count; ++bone) {
        const ModelFloat3 joint = person_bone_joint(bone);
        const bool hips = bone == person_bone_hips;
        ModelBoneSource source{bone_names[bone], hips ? -1 : person_bone_hips, hips ? person_bone_count - 1 : 0, joint};
        for (int c = 0; c < 3; ++c)
            source.bind[12 + c] = -joint[c];
        body.bones.push_back(source);
    }
    return body;
}

// A gear node places its first child: the weapon models lie along +z with the grip at the origin.
std::array<ModelFloat3, 4> person_gear_key(const PersonGearNode& node, const PersonBones& bones)
{
    const PersonRigid& bone = bones[node.bone];
    const PersonRows turn = node.alongTheLimb ? person_times(person_swing_ahead(-90.0f), bone.turn) : bone.turn;
    return {turn[0], turn[1], turn[2], person_apply(bone, node.rest)};
}

void person_write_skin_frame(AnimationImage& image, const PersonBones& bones)
{
    ModelFloat3 low{1e9f, 1e9f, 1e9f};
    ModelFloat3 high{-1e9f, -1e9f, -1e9f};
    for (const PersonPart& part : person_parts) {
        for (int corner = 0; corner < 8; ++corner) {
            const ModelFloat3 p = person_apply(bones[part.bone], {(corner & 1) ? part.max[0] : part.min[0],
                (corner & 2) ? part.max[1] : part.min[1], (corner & 4) ? part.max[2] : part.min[2]});
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], p[c]);
                high[c] = std::max(high[c], p[c]);
            }
        }
    }
    image.keyMatrix(ModelFloat3{0, 0, 0});
    image.frameBox(low, high);
    for (int bone = 0; bone < person_bone_count; ++bone)
        image.bone(person_quaternion_of(bones[bone].turn), person_apply(bones[bone], person_bone_joint(bone)));
}

}  // namespace

ModelFileSource demo_person_model()
{
    ModelFileSource file;
    file.skinned = true;
    file.root.mesh = person_body();
    const auto standing = person_pose_bones(DemoPersonPose{});
    for (const PersonGearNode& gear : person_gear) {
        ModelNodeSource node;
        node.mesh.name = gear.name;
        node.rows = person_gear_key(gear, standing);
        file.root.children.push_back(node);
    }
    return file;
}

std::vector<uint8_t> demo_person_animation(const std::vector<DemoPersonPose>& frames, int rate,
    const AnimationImage::Extension* restShape)
{
    AnimationImage image(static_cast<int>(frames.size()), rate);
    std::vector<PersonBones> posed;
    for (const DemoPersonPose& pose : frames)
        posed.push_back(person_pose_bones(pose));
    for (const auto& bones : posed)
        person_write_skin_frame(image, bones);
    for (const PersonGearNode& gear : person_gear) {
        image.flags(0);
        for (const auto& bones : posed)
            image.keyMatrix(person_gear_key(gear, bones));
    }
    return image.finish(restShape);
}
