// Animation lists, animation files and packs cut short, oversized and random, loaded into a
// model: each animation is loaded whole or refused with a line in the engine log, and no frame or
// track is written past the storage the list sized (ASan).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/table_codec.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "render/engine_log.h"
#include "support/definition_files.h"
#include "support/object_kit.h"
#include "tools/data_writers/animation_writer.h"

namespace {

using Float3 = AnimationImage::Float3;
using AnimFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// One animation of the fixture ship's four nodes (hull, gun, barrel, fin); in the skinned ship
// the root's frames carry a box and its one bone instead of a flags word.
std::vector<uint8_t> fuzz_animation(int frames, bool skinned, const AnimationImage::Extension* extension = nullptr)
{
    AnimationImage image(frames, 10);
    for (int node = 0; node < 4; ++node) {
        const bool bones = skinned && node == 0;
        if (!bones)
            image.flags(0);
        for (int f = 0; f < frames; ++f) {
            image.keyMatrix(Float3{float(f), 0, 0});
            if (bones) {
                image.frameBox({-1, -1, -1}, {1, 1, 1});
                image.bone({0, 0, 0, 1}, {0, 0, 0});
            }
        }
    }
    return image.finish(extension);
}

// The skinned ship's root has one bone and eight vertices.
AnimationImage::Extension fuzz_rest_shape()
{
    AnimationImage::Extension shape;
    shape.binds.assign(1, std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    shape.extent = {1, 1, 1};
    shape.packedPositions.assign(8, 0);
    shape.normals.assign(8, Float3{0, 1, 0});
    return shape;
}

std::vector<uint8_t> fuzz_text(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<uint8_t> fuzz_pack(std::initializer_list<std::vector<uint8_t>> files)
{
    return animation_pack(std::vector<std::vector<uint8_t>>(files));
}

std::vector<uint8_t> fuzz_cut(std::vector<uint8_t> bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

std::vector<uint8_t> fuzz_patched(std::vector<uint8_t> bytes, size_t offset, int32_t value)
{
    store_i32(bytes.data() + offset, value);
    return bytes;
}

// Every mesh keeps its tracks and frames inside what was allocated, and the tree stays alike.
void expect_inside_storage(const dvModel& node, int tracks)
{
    const MeshAnimation& storage = node.mesh->animation;
    EXPECT_EQ(node.mesh->animationCount, tracks) << node.getMeshName();
    EXPECT_LE(node.mesh->animationCount, storage.trackCapacity());
    EXPECT_LE(storage.framesLoaded, storage.frameCapacity());
    for (int i = 0; i < node.childCount; ++i)
        expect_inside_storage(*node.children[i], tracks);
}

// The tree of a ship: hull (the root), gun with its barrel, and fin. The skinned ship's root mesh
// has one bone and eight vertices.
std::unique_ptr<dvModel> fuzz_ship(bool skinned)
{
    auto hull = std::make_unique<dvModel>();
    test_support::give_mesh(*hull, "hull", std::vector<dvVector>(8));
    hull->skinned = skinned;
    if (skinned) {
        hull->mesh->skinned = 1;
        hull->mesh->boneCount = 1;
        hull->mesh->bones.resize(1);
    }
    dvModel* const gun = test_support::add_child(*hull, test_support::model_node("gun"));
    test_support::add_child(*gun, test_support::model_node("barrel"));
    test_support::add_child(*hull, test_support::model_node("fin"));
    return hull;
}

// Loads the animations of fuzz.3D from the files given; returns the tracks loaded. An animation
// the list names but the tree lacks has left a line in the log.
int fuzz_read(const AnimFiles& files, bool skinned, int listed)
{
    test_support::DefinitionFiles data;
    for (const auto& [name, bytes] : files)
        data.raw(name, std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(data.start());
    std::vector<std::string> log;
    engine_log.attach([](void* lines, const char* line) { static_cast<std::vector<std::string>*>(lines)->push_back(line); },
                      &log);
    const std::unique_ptr<dvModel> model = fuzz_ship(skinned);
    model->loadAnimations("fuzz.3D");
    engine_log.detach();
    const int tracks = model->mesh->animationCount;
    expect_inside_storage(*model, tracks);
    if (tracks < listed)
        EXPECT_FALSE(log.empty());
    return tracks;
}

struct AnimFuzzCase {
    const char* what;
    bool skinned;
    std::function<AnimFiles()> files;
    int listed;
    int loaded;
};

TEST(ModelLoaderFuzz, AnimationListsFilesAndPacksOutOfRangeAreRefused)
{
    const std::vector<uint8_t> two = fuzz_animation(2, false);
    const AnimationImage::Extension shape = fuzz_rest_shape();
    const AnimFuzzCase cases[] = {
        {"the files as written", false, [&] { return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\nb B\n")}, {"a.3D", two}, {"b.3D", two}}; }, 2, 2},
        {"a frame total at the frame limit", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("32768\na A\n")}, {"a.3D", two}}; }, 1, 0},
        {"a frame total past any integer", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("99999999999999999999\na A\n")}, {"a.3D", two}}; }, 1, 0},
        {"frames past the list's total", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("3\na A\nb B\n")}, {"a.3D", two}, {"b.3D", two}}; }, 2, 1},
        {"fewer tracks than animations", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("[count]\na A\nmissing M\n")}, {"a.3D", two}}; }, 2, 1},
        {"a last frame at the frame limit", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("[count]\na A\n")}, {"a.3D", fuzz_patched(two, 4, 32767)}}; }, 1, 0},
        {"a negative last frame", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\n")}, {"a.3D", fuzz_patched(two, 4, -1)}}; }, 1, 0},
        {"a huge last frame", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\n")}, {"a.3D", fuzz_patched(two, 4, 0x7FFFFFFF)}}; }, 1, 0},
        {"counted frames past the frame limit", false,
         [&] {
             return AnimFiles{{"fuzz.ini", fuzz_text("[count]\na A\nb B\n")}, {"a.3D", fuzz_patched(two, 4, 32000)},
                              {"b.3D", fuzz_patched(two, 4, 1000)}};
         },
         2, 0},
        {"a pack chunk longer than the pack", false,
         [&] {
             return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\nb B\n")},
                              {"fuzz.3DM", fuzz_patched(fuzz_pack({two, two}), 0, 0x7FFFFFF0)}};
         },
         2, 0},
        {"a negative pack chunk", false,
         [&] {
             return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\nb B\n")},
                              {"fuzz.3DM", fuzz_patched(fuzz_pack({two, two}), 0, -4)}};
         },
         2, 0},
        {"a pack chunk shorter than its animation", false,
         [&] {
             return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\nb B\n")},
                              {"fuzz.3DM", fuzz_pack({fuzz_cut(two, two.size() - 9), two})}};
         },
         2, 1},
        {"more animations than pack chunks", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("6\na A\nb B\nc C\n")}, {"fuzz.3DM", fuzz_pack({two})}}; }, 3, 1},
        {"a line of 5000 characters", false,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("2\n" + std::string(5000, 'a') + " A\n")}}; }, 1, 0},
        {"an extension block cut short", true,
         [&] {
             const std::vector<uint8_t> whole = fuzz_animation(2, true, &shape);
             return AnimFiles{{"fuzz.ini", fuzz_text("2\na A\n")}, {"a.3D", fuzz_cut(whole, whole.size() - 10)}};
         },
         1, 1},
        {"a whole extension block", true,
         [&] { return AnimFiles{{"fuzz.ini", fuzz_text("2\na A\n")}, {"a.3D", fuzz_animation(2, true, &shape)}}; }, 1, 1},
    };
    for (const AnimFuzzCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fuzz_read(c.files(), c.skinned, c.listed), c.loaded);
    }
}

// Every cut of an animation file, alone and as the last chunk of a pack.
TEST(ModelLoaderFuzz, EveryCutOfAnAnimationIsReadWholeOrRefused)
{
    for (const bool skinned : {false, true}) {
        const AnimationImage::Extension shape = fuzz_rest_shape();
        const std::vector<uint8_t> whole = fuzz_animation(2, skinned, skinned ? &shape : nullptr);
        for (size_t length = 0; length < whole.size(); length += 5) {
            SCOPED_TRACE(length);
            const std::vector<uint8_t> cut = fuzz_cut(whole, length);
            fuzz_read({{"fuzz.ini", fuzz_text("2\na A\n")}, {"a.3D", cut}}, skinned, 1);
            fuzz_read({{"fuzz.ini", fuzz_text("4\na A\nb B\n")}, {"fuzz.3DM", fuzz_pack({whole, cut})}}, skinned, 2);
        }
    }
}

// Random lists, and valid animation files with a few bytes changed.
TEST(ModelLoaderFuzz, RandomAnimationFilesNeverCrash)
{
    std::mt19937 random(4321);
    const std::vector<uint8_t> valid = fuzz_animation(3, false);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> list(static_cast<size_t>(random() % 200));
        for (uint8_t& b : list)
            b = static_cast<uint8_t>(" \n\r;[]ab0123456789"[random() % 19]);
        std::vector<uint8_t> file = valid;
        for (int flips = 1 + static_cast<int>(random() % 6); flips > 0; --flips)
            file[random() % file.size()] = static_cast<uint8_t>(random());
        fuzz_read({{"fuzz.ini", list}, {"a.3D", file}, {"b.3D", file}, {"fuzz.3DM", fuzz_pack({file, valid})}},
                  false, 0);
    }
}

}  // namespace
