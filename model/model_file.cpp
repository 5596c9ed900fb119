/*
 * Turns the bytes of a model file into a finished tree. The load method fetches the bytes and read
 * checks the magic and version, then takes in the node records and the tag chunk. Animations,
 * transforms, boxes and render vertices follow in that order, since the boxes need world matrices
 * and the render vertices need the root's diagonal. Damage found after the magic and version have
 * been accepted goes through one refusal routine, which strips the tree back to an empty root.
 */
#include "model/model_file.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/table_codec.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_file_reader.h"
#include "model/model_tag.h"
#include "render/engine_log.h"

namespace {

constexpr uint32_t model_file_plain_magic = 0x0B6AD3D6;
constexpr uint32_t model_file_skinned_magic = 0x3000CEA5;
constexpr int model_file_first_version = 11;
constexpr size_t model_file_name_limit = 255;

struct ModelFilePhenomenon {
    const char* name;
    int kind;
};

constexpr ModelFilePhenomenon model_file_phenomena[] = {{"BLACKHOLE", 1}, {"WORMHOLE", 2}, {"FLUX", 3}};

// The file name up to its first '.', upper case.
std::string model_file_base_name(const char* fileName)
{
    std::string base(fileName);
    // With no '.' find gives npos, the largest size, so the whole name is kept up to the limit.
    // "ship.01.dat" becomes "SHIP".
    base = base.substr(0, std::min({base.find('.'), base.size(), model_file_name_limit}));
    for (char& c : base)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base;
}

// The file layer opens files by their bare names.
std::string model_file_bare_name(std::string_view path)
{
    // Either kind of slash ends a folder, so "a\b/c.dat" gives "c.dat"; a path without one is
    // returned whole.
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Every mesh of the tree builds its render vertices; false when one has too many.
bool model_file_build_meshes(dvModel& node, float meshSize)
{
    if (node.mesh != nullptr && !node.mesh->buildRenderVertices(meshSize))
        return false;
    for (int i = 0; i < node.childCount; ++i) {
        if (!model_file_build_meshes(*node.children[i], meshSize))
            return false;
    }
    return true;
}

// A file that cannot be read leaves the empty model with the file's name.
void model_file_refuse(dvModel& root, const char* fileName, const char* why)
{
    engine_log.writeText(why, fileName);
    debug_log_name_once(why, "", fileName);
    // Deleting the children first leaves only the root's own mesh and tags to clear. The count
    // goes to 0 so that later walks do not meet the null slots.
    for (int i = 0; i < root.childCount; ++i) {
        delete root.children[i];
        root.children[i] = nullptr;
    }
    root.childCount = 0;
    // The mesh may be shared through the mesh cache, so the root gives up its reference instead of
    // deleting it.
    if (root.mesh != nullptr)
        root.mesh->release();
    root.mesh = nullptr;
    while (root.tags != nullptr) {
        ModelTag* const next = root.tags->next;
        root.tags->release();
        delete root.tags;
        root.tags = next;
    }
    root.tagCount = 0;
    root.hidden = 0;
    root.skinned = false;
    root.boundsMin = dvVector();
    root.boundsMax = dvVector();
}

// The whole name must match, in upper case, which the base name already is: "flux.dat" gives 3,
// "FLUX2.dat" gives 0.
int model_file_phenomenon(const std::string& baseName)
{
    for (const ModelFilePhenomenon& entry : model_file_phenomena) {
        if (baseName == entry.name)
            return entry.kind;
    }
    return 0;
}

}  // namespace

dvModel* model_read_file(const char* path)
{
    return new dvModel(model_file_bare_name(path).c_str(), nullptr, true);
}

void model_free(dvModel* model)
{
    delete model;
}

// False only when the bytes cannot be had, and then the name is not set. A file that read refuses
// still gives true, so a caller who needs to know must look at the tree.
bool dvModel::load(const char* fileName, const char* textureOverride)
{
    VfsFile file(fileName);
    const auto image = file.readAll();
    if (!image) {
        debug_log_name_once("Model file not found: ", "", fileName);
        return false;
    }
    table_cursor in(*image);
    read(in, fileName, textureOverride);
    return true;
}

int dvModel::read(table_cursor& in, const char* fileName, const char* textureOverride)
{
    engine_log.writeText("Reading model file ", fileName);
    name = model_file_base_name(fileName);
    const uint32_t magic = read_u32(in);
    if (magic != model_file_plain_magic && magic != model_file_skinned_magic)
        return 0;
    // Set before the nodes are read, because readNode copies it into the root's mesh ahead of the
    // header.
    skinned = magic != model_file_plain_magic;
    const int16_t version = read_i16(in);
    if (in.failed) {
        model_file_refuse(*this, fileName, "Model file refused, it is cut short: ");
        return 0;
    }
    if (version < model_file_first_version) {
        engine_log.writeInt("Model file version number lower than 11: ", version);
        return 0;
    }
    // The mesh key climbs the parent links up to a null one, so the root's must be null before the
    // first node is read.
    parent = nullptr;
    const ModelFileReader reader{fileName, textureOverride};
    if (!reader.readNode(*this, in, 1)) {
        model_file_refuse(*this, fileName, "Model file refused, its node records are cut short or out of range: ");
        return 0;
    }
    if (!reader.readTags(*this, in)) {
        model_file_refuse(*this, fileName, "Model file refused, its tag chunk is cut short: ");
        return 0;
    }
    // A root mesh held by this tree alone was read just now; otherwise the file was read before
    // and its meshes already carry their animations and render vertices.
    const bool fresh = mesh->refCount == 1;
    if (fresh)
        loadAnimations(fileName);
    else
        countAnimations(fileName);
    // computeBounds places the boxes by the world matrices, so the transforms must be up to date
    // first.
    updateTransforms(0.0f);
    // The box starts inside out, so the first corner replaces the start value: the lower of 1e20
    // and 3 is 3.
    dvVector runMin(1e20f, 1e20f, 1e20f);
    dvVector runMax(-1e20f, -1e20f, -1e20f);
    computeBounds(runMin, runMax);
    // Meshes taken from the cache are left alone here. For new ones the root's diagonal is the
    // size handed to the whole tree, which is why this waits for computeBounds.
    if (fresh && !model_file_build_meshes(*this, boundsDiagonal)) {
        model_file_refuse(*this, fileName, "Model file refused, a mesh has more than 65536 render vertices: ");
        return 0;
    }
    phenomenonKind = model_file_phenomenon(name);
    return 0;
}

// An empty tree has neither mesh nor children, so a refused model passes through without effect.
void model_create_device_objects(dvModel& root)
{
    if (root.mesh != nullptr)
        root.mesh->createDeviceObjects();
    for (int i = 0; i < root.childCount; ++i)
        model_create_device_objects(*root.children[i]);
}
