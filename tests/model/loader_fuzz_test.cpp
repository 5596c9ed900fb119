// Model files cut short, with counts and indices out of range, and random: each is refused with a
// line in the engine log and leaves the empty model, and none is read past its end (ASan).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/table_codec.h"
#include "model/dv_model.h"
#include "tests/model/mesh_test_gfx.h"
#include "tests/model/model_file_fixture.h"

namespace {

using mesh_test::MeshLogLines;
using model_file_test::box_node;
using model_file_test::read_model_image;
using model_file_test::ship_source;
using model_file_test::skinned_source;

// Magic, version, the root's matrix rows and child count.
constexpr size_t model_fuzz_root_header = 4 + 2 + 48 + 2;

// Offset of a header word of the root mesh ("hull"): 0 flags, 1 vertices, 2 coordinates,
// 3 faces, 4 auxiliary records, 5 animations, 6 reserved, 7 bones.
size_t model_fuzz_header_word(int word)
{
    return model_fuzz_root_header + 4 + 5 + 4 * static_cast<size_t>(word);
}

size_t model_fuzz_tag_chunk(ModelFileSource source)
{
    source.tagChunk = false;
    return model_file_image(source).size();
}

std::vector<uint8_t> model_fuzz_patched(const ModelFileSource& source, size_t offset, int32_t value)
{
    std::vector<uint8_t> image = model_file_image(source);
    store_i32(image.data() + offset, value);
    return image;
}

ModelFileSource model_fuzz_nested(int levels)
{
    ModelFileSource file;
    file.root = box_node("hull");
    ModelNodeSource* node = &file.root;
    for (int level = 1; level < levels; ++level) {
        node->children.push_back(box_node("n" + std::to_string(level)));
        node = &node->children.back();
    }
    return file;
}

ModelFileSource model_fuzz_with(const std::function<void(ModelFileSource&)>& change, ModelFileSource file = ship_source())
{
    change(file);
    return file;
}

struct ModelFuzzCase {
    const char* what;
    std::function<std::vector<uint8_t>()> image;
};

void model_fuzz_expect_refused(const std::vector<uint8_t>& image)
{
    MeshLogLines log;
    const auto model = read_model_image(image, "fuzz.3d");
    EXPECT_EQ(model->mesh, nullptr);
    EXPECT_EQ(model->childCount, 0);
    EXPECT_EQ(model->tagCount, 0);
    EXPECT_EQ(model->name, "FUZZ");
    EXPECT_TRUE(log.contains("refused")) << (log.lines.empty() ? "no log line" : log.lines.back());
}

TEST(ModelLoaderFuzz, CountsAndIndicesOutOfRangeAreRefused)
{
    const size_t tags = model_fuzz_tag_chunk(ship_source());
    const ModelFuzzCase cases[] = {
        {"101 children", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children.assign(101, box_node("c")); }));
         }},
        {"31 levels", [] { return model_file_image(model_fuzz_nested(31)); }},
        {"face vertex index", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.mesh.faces[3].vertex[1] = 8; }));
         }},
        {"face coordinate index", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.mesh.faces[0].uv[2] = 4; }));
         }},
        {"face material index", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children[1].mesh.faces[11].material = 1; }));
         }},
        {"normal index 812", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) {
                 f.root.mesh.flags |= 0x2;
                 f.root.mesh.normalIndices.assign(8, 11);
                 f.root.mesh.normalIndices[5] = 812;
             }));
         }},
        {"normals both indexed and per corner", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) {
                 f.root.mesh.flags |= 0x2 | 0x100;
                 f.root.mesh.normals.assign(36, {0, 1, 0});
             }));
         }},
        {"vertex count past the file", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(1), 0x7FFFFFFF); }},
        {"negative face count", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(3), -1); }},
        {"stored animation count", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(5), 1); }},
        {"material count past the file", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(7) + 24, 0x10000000); }},
        {"31 bones", [] {
             ModelFileSource f = skinned_source();
             f.root.mesh.bones.resize(31);
             return model_file_image(f);
         }},
        {"bone name of 256 bytes", [] {
             ModelFileSource f = skinned_source();
             f.root.mesh.bones[0].name.assign(255, 'b');
             return model_file_image(f);
         }},
        {"bone parent out of range", [] {
             ModelFileSource f = skinned_source();
             f.root.mesh.bones[0].parent = 1;
             return model_file_image(f);
         }},
        {"skin weight bone out of range", [] {
             ModelFileSource f = skinned_source();
             f.root.mesh.weights[2].bone[3] = 1;
             return model_file_image(f);
         }},
        {"tag count past the file", [tags] { return model_fuzz_patched(ship_source(), tags + 4 + 4 + 5, 1000000); }},
        {"tag text past the file", [tags] { return model_fuzz_patched(ship_source(), tags + 4 + 4 + 5 + 4, 0x7FFFFFF0); }},
        {"tag point count past the file", [tags] {
             return model_fuzz_patched(ship_source(), tags + 4 + 4 + 5 + 4 + 4 + 13 + 8, 0x20000000);
         }},
    };
    for (const ModelFuzzCase& c : cases) {
        SCOPED_TRACE(c.what);
        model_fuzz_expect_refused(c.image());
    }
}

TEST(ModelLoaderFuzz, LimitsThemselvesAreRead)
{
    EXPECT_NE(read_model_image(model_file_image(model_fuzz_nested(30)), "deep.3d")->mesh, nullptr);
    const auto wide =
        read_model_image(model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children.assign(100, box_node("c")); })),
            "wide.3d");
    EXPECT_EQ(wide->childCount, 100);
    ModelFileSource bones = skinned_source();
    bones.root.mesh.bones.resize(30);
    bones.root.mesh.bones[29].name.assign(254, 'b');
    EXPECT_NE(read_model_image(model_file_image(bones), "bones.3d")->mesh, nullptr);
}

// Every cut of a valid file: a cut inside the node records is refused; a cut inside the tag chunk
// is refused too, except where a chunk would begin, which only leaves tags out.
TEST(ModelLoaderFuzz, EveryCutIsRefusedOrReadWhole)
{
    for (const bool skinned : {false, true}) {
        const ModelFileSource source = skinned ? skinned_source() : ship_source();
        const std::vector<uint8_t> image = model_file_image(source);
        const size_t tags = model_fuzz_tag_chunk(source);
        for (size_t length = 0; length < image.size(); ++length) {
            SCOPED_TRACE(length);
            const std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
            MeshLogLines log;
            const auto model = read_model_image(cut, "cut.3d");
            if (length < tags) {
                EXPECT_EQ(model->mesh, nullptr);
                if (length >= 4)
                    EXPECT_TRUE(log.contains("refused"));
            } else if (model->mesh == nullptr) {
                EXPECT_TRUE(log.contains("refused"));
            } else {
                EXPECT_EQ(model->childCount, 2);
            }
        }
    }
}

// Random files behind a valid header, and valid files with a few bytes changed.
TEST(ModelLoaderFuzz, RandomFilesNeverCrash)
{
    std::mt19937 random(1234);
    const std::vector<uint8_t> valid = model_file_image(ship_source());
    const std::vector<uint8_t> skinnedValid = model_file_image(skinned_source());
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> image;
        switch (round % 3) {
        case 0:
            image.assign(valid.begin(), valid.begin() + 6);
            image.resize(6 + random() % 600);
            for (size_t i = 6; i < image.size(); ++i)
                image[i] = static_cast<uint8_t>(random());
            break;
        default:
            image = round % 3 == 1 ? valid : skinnedValid;
            for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips)
                image[6 + random() % (image.size() - 6)] = static_cast<uint8_t>(random());
            break;
        }
        MeshLogLines log;
        const auto model = read_model_image(image, "random.3d");
        if (model->mesh == nullptr)
            EXPECT_TRUE(log.contains("refused")) << round;
    }
}

}  // namespace
