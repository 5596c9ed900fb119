// Model files cut short, with counts and indices out of range, and random: each is refused with a
// line in the engine log and leaves the empty model, and none is read past its end (ASan).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/table_codec.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "support/definition_files.h"
#include "support/object_kit.h"
#include "tests/model/mesh_test_gfx.h"
#include "tests/model/model_file_fixture.h"
#include "tools/data_writers/animation_writer.h"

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
    // Counted from the start of the file, word 3 lies at 56 + 4 + 5 + 12 = 77. The 5 is "hull"
    // with its terminator, so the offsets hold only while the root keeps a name of that length.
    return model_fuzz_root_header + 4 + 5 + 4 * static_cast<size_t>(word);
}

// Builds the same file without its tag chunk and takes its size as the offset where the chunk
// begins in the full image. That works because the chunk comes last, after the node records. The
// source is a copy, so the caller's keeps its chunk.
size_t model_fuzz_tag_chunk(ModelFileSource source)
{
    source.tagChunk = false;
    return model_file_image(source).size();
}

// Writes the file whole, then overwrites four bytes in place, so its length stays right while one
// stored number lies. The offset is not checked: offset + 4 must be within the image.
std::vector<uint8_t> model_fuzz_patched(const ModelFileSource& source, size_t offset, int32_t value)
{
    std::vector<uint8_t> image = model_file_image(source);
    store_i32(image.data() + offset, value);
    return image;
}

// Builds a chain in which each node has one child. The count includes the root, so 1 gives the
// hull alone and 30 gives the hull and n1 to n29.
ModelFileSource model_fuzz_nested(int levels)
{
    ModelFileSource file;
    file.root = box_node("hull");
    ModelNodeSource* node = &file.root;
    for (int level = 1; level < levels; ++level) {
        node->children.push_back(box_node("n" + std::to_string(level)));
        // The pointer goes into the children of the node just extended. No node in the chain gets
        // a second child, so no later push_back moves a node that is still pointed at.
        node = &node->children.back();
    }
    return file;
}

// Takes the file by value and starts from a fresh ship_source() unless given another, so a change
// made for one case cannot reach the next.
ModelFileSource model_fuzz_with(const std::function<void(ModelFileSource&)>& change, ModelFileSource file = ship_source())
{
    change(file);
    return file;
}

// The image is a function, not bytes, so it is built when its case runs, inside that case's trace.
struct ModelFuzzCase {
    const char* what;
    std::function<std::vector<uint8_t>()> image;
};

// The log must be opened before the read, or the refusal would go unseen. A refused file still
// yields a model object: no mesh, children or tags, but a name taken from the file name, so
// "fuzz.3d" gives "FUZZ".
void model_fuzz_expect_refused(const std::vector<uint8_t>& image)
{
    MeshLogLines log;
    const auto model = read_model_image(image, "fuzz.3d");
    EXPECT_EQ(model->mesh, nullptr);
    EXPECT_EQ(model->childCount, 0);
    EXPECT_EQ(model->tagCount, 0);
    EXPECT_EQ(model->name, "FUZZ");
    // back() on an empty vector is undefined, so the message falls back to fixed text when nothing
    // was logged.
    EXPECT_TRUE(log.contains("refused")) << (log.lines.empty() ? "no log line" : log.lines.back());
}

TEST(ModelLoaderFuzz, CountsAndIndicesOutOfRangeAreRefused)
{
    // The tag cases count from this offset: the tag count is 13 bytes in, the first tag's text
    // length 17 bytes in.
    const size_t tags = model_fuzz_tag_chunk(ship_source());
    // Several cases sit one step past a value that LimitsThemselvesAreRead accepts: 101 children
    // against 100, 31 levels against 30, 31 bones against 30, and a bone name of 256 bytes against
    // 255. When a limit changes, both tests must change.
    const ModelFuzzCase cases[] = {
        {"101 children", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children.assign(101, box_node("c")); }));
         }},
        {"31 levels", [] { return model_file_image(model_fuzz_nested(31)); }},
        {"face vertex index", [] {
             // The box has vertices 0 to 7, so 8 is the first index out of range, the value a
             // check written with > instead of >= would let through.
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.mesh.faces[3].vertex[1] = 8; }));
         }},
        {"face coordinate index", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.mesh.faces[0].uv[2] = 4; }));
         }},
        {"face material index", [] {
             // The bad index sits in a late face of a child, so checking the root's faces or the
             // first face of a mesh is not enough.
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children[1].mesh.faces[11].material = 1; }));
         }},
        {"normal index 812", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) {
                 // The flag and the index list have to be set together, or the file would fail for
                 // disagreeing with its own header rather than for the index.
                 f.root.mesh.flags |= 0x2;
                 f.root.mesh.normalIndices.assign(8, 11);
                 // Seven entries keep 11 and one gets 812, so the refusal rests on that entry and
                 // a check of the first one alone would miss it.
                 f.root.mesh.normalIndices[5] = 812;
             }));
         }},
        {"normals both indexed and per corner", [] {
             return model_file_image(model_fuzz_with([](ModelFileSource& f) {
                 f.root.mesh.flags |= 0x2 | 0x100;
                 // 36 normals are three for each of the box's 12 faces, so the list has the right
                 // length for per-corner normals and the two flags together are what is wrong.
                 f.root.mesh.normals.assign(36, {0, 1, 0});
             }));
         }},
        {"vertex count past the file", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(1), 0x7FFFFFFF); }},
        {"negative face count", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(3), -1); }},
        {"stored animation count", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(5), 1); }},
        {"material count past the file", [] { return model_fuzz_patched(ship_source(), model_fuzz_header_word(7) + 24, 0x10000000); }},
        {"31 bones", [] {
             ModelFileSource f = skinned_source();
             // The added bones are default ones; the count alone takes the file over the limit.
             f.root.mesh.bones.resize(31);
             return model_file_image(f);
         }},
        {"bone name of 256 bytes", [] {
             ModelFileSource f = skinned_source();
             // 255 letters and the terminator make the 256 bytes; 254 letters still load.
             f.root.mesh.bones[0].name.assign(255, 'b');
             return model_file_image(f);
         }},
        {"bone parent out of range", [] {
             ModelFileSource f = skinned_source();
             // The skinned hull has a single bone, so 0 is the highest index a parent can name.
             f.root.mesh.bones[0].parent = 1;
             return model_file_image(f);
         }},
        {"skin weight bone out of range", [] {
             ModelFileSource f = skinned_source();
             // The last of the vertex's four bone slots is the bad one, so each slot has to be
             // checked, not just the first.
             f.root.mesh.weights[2].bone[3] = 1;
             return model_file_image(f);
         }},
        {"a vertex coordinate of 1.9e22", [] {
             // The value is finite, so a test for infinity and NaN lets it pass. It needs a bound
             // on size: its square, about 3.6e44, no longer fits a float.
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children[0].mesh.positions[5][1] = 1.9e22f; }));
         }},
        {"a box corner at infinity", [] {
             // The box is stored apart from the vertices, which stay valid here, so it needs a
             // check of its own.
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.mesh.boxMax[2] = INFINITY; }));
         }},
        {"a normal of no number", [] {
             // NaN compares false with everything, so a check of the form "value > limit" would
             // accept it.
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.mesh.normals[2][0] = NAN; }));
         }},
        {"a node translation of -1e30", [] {
             // Row 3 of the node's matrix is its translation; the mesh below it is unchanged.
             return model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children[1].rows[3][0] = -1e30f; }));
         }},
        {"a bone bind matrix of 1e20", [] {
             ModelFileSource f = skinned_source();
             f.root.mesh.bones[0].bind[5] = 1e20f;
             return model_file_image(f);
         }},
        {"tag count past the file", [tags] { return model_fuzz_patched(ship_source(), tags + 4 + 4 + 5, 1000000); }},
        {"tag text past the file", [tags] { return model_fuzz_patched(ship_source(), tags + 4 + 4 + 5 + 4, 0x7FFFFFF0); }},
        {"tag point count past the file", [tags] {
             // Counted from the start of the chunk this is byte 42: 13 to the tag count, 4 for it,
             // 4 for the text length, 13 for the first tag's text and 8 more bytes ahead of the
             // point count.
             return model_fuzz_patched(ship_source(), tags + 4 + 4 + 5 + 4 + 4 + 13 + 8, 0x20000000);
         }},
    };
    for (const ModelFuzzCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The image is built after the trace is set, so a failure inside the builder also names
        // its case.
        model_fuzz_expect_refused(c.image());
    }
}

TEST(ModelLoaderFuzz, LimitsThemselvesAreRead)
{
    EXPECT_NE(read_model_image(model_file_image(model_fuzz_nested(30)), "deep.3d")->mesh, nullptr);
    const auto far = read_model_image(model_file_image(model_fuzz_with([](ModelFileSource& f) {
        // The box corner moves with the vertex, so the box still encloses the mesh and the
        // distance is the one unusual thing in the file.
        f.root.mesh.boxMin[0] = f.root.mesh.positions[0][0] = -1.0e6f;
    })), "far.3d");
    EXPECT_NE(far->mesh, nullptr) << "a million units out is still a model's coordinate";
    const auto wide =
        read_model_image(model_file_image(model_fuzz_with([](ModelFileSource& f) { f.root.children.assign(100, box_node("c")); })),
            "wide.3d");
    // The ship has two children under its root before the change, so 100 shows that the whole new
    // list was read.
    EXPECT_EQ(wide->childCount, 100);
    ModelFileSource bones = skinned_source();
    bones.root.mesh.bones.resize(30);
    // The long name goes on the last of the 30 bones, so one file meets both limits: 30 bones, and
    // 255 bytes with the terminator.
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
        // Stops one short of the full size, since the whole file is not a cut.
        for (size_t length = 0; length < image.size(); ++length) {
            SCOPED_TRACE(length);
            // Each cut is copied into a vector of its own length. A view into the full image would
            // let a read past the cut land in valid memory, where ASan reports nothing.
            const std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
            MeshLogLines log;
            const auto model = read_model_image(cut, "cut.3d");
            // A cut exactly at tags keeps all node records and has no tag chunk, so it belongs to
            // the branches below, where a loaded model is allowed.
            if (length < tags) {
                EXPECT_EQ(model->mesh, nullptr);
                // Fewer than four bytes cannot hold the magic; for those the model must be empty,
                // but no log line is asked for.
                if (length >= 4) {
                    EXPECT_TRUE(log.contains("refused"));
                }
            } else if (model->mesh == nullptr) {
                EXPECT_TRUE(log.contains("refused"));
            } else {
                // The root's two children, gun and fin, must both be there: a cut in the tag chunk
                // may cost tags, not nodes.
                EXPECT_EQ(model->childCount, 2);
            }
        }
    }
}

// Random files behind a valid header, and valid files with a few bytes changed.
TEST(ModelLoaderFuzz, RandomFilesNeverCrash)
{
    // The seed is fixed and mt19937 gives the same sequence everywhere, so a failing round comes
    // back on the next run. Adding or removing a random() call changes all the files after it.
    std::mt19937 random(1234);
    const std::vector<uint8_t> valid = model_file_image(ship_source());
    const std::vector<uint8_t> skinnedValid = model_file_image(skinned_source());
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> image;
        switch (round % 3) {
        case 0:
            // Magic and version are kept, so the random bytes reach the node reader instead of
            // being turned away at the header.
            image.assign(valid.begin(), valid.begin() + 6);
            // The file is 6 to 605 bytes long, and at 6 nothing follows the header.
            image.resize(6 + random() % 600);
            for (size_t i = 6; i < image.size(); ++i)
                image[i] = static_cast<uint8_t>(random());
            break;
        default:
            // Rounds 1, 4, 7 and so on change the plain ship, rounds 2, 5, 8 and so on the skinned
            // one.
            image = round % 3 == 1 ? valid : skinnedValid;
            // Makes one to eight writes past the six header bytes. A write can repeat a place or
            // the value already there, so some files stay valid.
            for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips)
                image[6 + random() % (image.size() - 6)] = static_cast<uint8_t>(random());
            break;
        }
        MeshLogLines log;
        const auto model = read_model_image(image, "random.3d");
        // A model that loads is a fair result, since a changed byte may be a harmless one. What
        // fails is a refusal without a log line.
        if (model->mesh == nullptr) {
            EXPECT_TRUE(log.contains("refused")) << round;
        }
    }
}

// Animation lists, animation files and packs cut short, oversized and random, loaded into a
// model: each animation is loaded whole or refused with a line in the engine log, and no frame or
// track is written past the storage the list sized.

using Float3 = AnimationImage::Float3;
using AnimFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// One animation of the fixture ship's four nodes (hull, gun, barrel, fin); in the skinned ship
// the root's frames carry a box and its one bone instead of a flags word.
std::vector<uint8_t> fuzz_animation(int frames, bool skinned, const AnimationImage::Extension* extension = nullptr)
{
    AnimationImage image(frames, 10);
    for (int node = 0; node < 4; ++node) {
        // Node 0 is the root, the one node with a bone, so it alone takes the skinned frame
        // layout.
        const bool bones = skinned && node == 0;
        if (!bones)
            image.flags(0);
        // All frames of one node come before the next node's. The node order must be that of the
        // tree in fuzz_ship(): hull, gun, barrel, fin.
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
    // One identity matrix, because the list needs one bind per bone.
    shape.binds.assign(1, std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    shape.extent = {1, 1, 1};
    // Positions and normals have one entry per vertex, so both lists must stay as long as the
    // hull's vertex list in fuzz_ship().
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

// Works on a copy, so the whole animation can be cut again. A length above the size would add
// zeros instead of cutting.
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
    // The mesh is used without a null check, so each node of the tree passed in needs one.
    const MeshAnimation& storage = node.mesh->animation;
    // The count is compared with the root's in each node, so an animation refused halfway through
    // the tree cannot leave some nodes a track ahead.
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
        // boneCount and the bones vector are separate and must agree, or code that loops to
        // boneCount would run off the vector.
        hull->mesh->bones.resize(1);
    }
    // The tree owns the gun; the pointer is kept just long enough to hang the barrel below it.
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
    // The files are all registered before start().
    EXPECT_TRUE(data.start());
    mesh_test::MeshLogLines log;
    const std::unique_ptr<dvModel> model = fuzz_ship(skinned);
    model->loadAnimations("fuzz.3D");
    const int tracks = model->mesh->animationCount;
    expect_inside_storage(*model, tracks);
    // Fewer tracks than the list names must leave a log line. Callers that cannot tell how many
    // are named pass 0, which no track count is below, and so skip this check.
    if (tracks < listed) {
        EXPECT_FALSE(log.lines.empty());
    }
    return tracks;
}

// listed is how many animations the list names, loaded how many tracks must result. skinned picks
// the tree and has to match the layout of the files.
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
    // A list opens with a total of frames or with [count], which takes the total from the files.
    // Each good file has two frames, so a total of 4 holds both and 3 holds the first alone. The
    // word at offset 4 of an animation file is its last frame number, one less than its frame
    // count.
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
             // Last frames 32000 and 1000 mean 32001 + 1001 = 33002 frames. Each file is below the
             // limit of 32768 and the sum is above it, so neither loads.
             return AnimFiles{{"fuzz.ini", fuzz_text("[count]\na A\nb B\n")}, {"a.3D", fuzz_patched(two, 4, 32000)},
                              {"b.3D", fuzz_patched(two, 4, 1000)}};
         },
         2, 0},
        {"a pack chunk longer than the pack", false,
         [&] {
             // The pack's first word is the length of its first chunk. The second chunk is found
             // by stepping over the first, so a wrong length loses both.
             return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\nb B\n")},
                              {"fuzz.3DM", fuzz_patched(fuzz_pack({two, two}), 0, 0x7FFFFFF0)}};
         },
         2, 0},
        {"a negative pack chunk", false,
         [&] {
             // With the four bytes of the length word itself, -4 makes a step of zero, which would
             // bring a reader back to the same chunk.
             return AnimFiles{{"fuzz.ini", fuzz_text("4\na A\nb B\n")},
                              {"fuzz.3DM", fuzz_patched(fuzz_pack({two, two}), 0, -4)}};
         },
         2, 0},
        {"a pack chunk shorter than its animation", false,
         [&] {
             // The chunk's stored length matches its shortened bytes, so the pack is sound and the
             // second animation still loads.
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
             // The cut falls in the block after the frames, so the frames are complete and the
             // track still counts as loaded.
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
        // Lengths run 0, 5, 10 and so on. As 5 is one more than a four-byte word, the cuts fall at
        // each of the four places within a word.
        for (size_t length = 0; length < whole.size(); length += 5) {
            SCOPED_TRACE(length);
            const std::vector<uint8_t> cut = fuzz_cut(whole, length);
            fuzz_read({{"fuzz.ini", fuzz_text("2\na A\n")}, {"a.3D", cut}}, skinned, 1);
            // A whole animation precedes the cut one, and the total of 4 has room for both, so a
            // refusal comes from the cut and not from lack of storage. The track count is not
            // compared, since a cut in the extension block may still load.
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
        // Lists have 0 to 199 characters, so the empty list can occur too.
        std::vector<uint8_t> list(static_cast<size_t>(random() % 200));
        // The literal has 18 characters, and index 18 is its terminating zero, so zero bytes turn
        // up in the lists as well.
        for (uint8_t& b : list)
            b = static_cast<uint8_t>(" \n\r;[]ab0123456789"[random() % 19]);
        std::vector<uint8_t> file = valid;
        // Unlike the model files above, no header is spared: frame counts and the magic can change
        // too.
        for (int flips = 1 + static_cast<int>(random() % 6); flips > 0; --flips)
            file[random() % file.size()] = static_cast<uint8_t>(random());
        // Loose files and a pack are both present, so whichever the list leads to has changed
        // bytes. The list is random, hence the 0 for the animations it names.
        fuzz_read({{"fuzz.ini", list}, {"a.3D", file}, {"b.3D", file}, {"fuzz.3DM", fuzz_pack({file, valid})}},
                  false, 0);
    }
}

}  // namespace
