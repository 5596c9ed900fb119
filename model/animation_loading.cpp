// Loading a model's animations into the meshes of its tree, from the list beside the model file
// and its animation files or pack.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/file_layer.h"
#include "core/table_codec.h"
#include "model/animation_files.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/mesh_animation.h"
#include "render/engine_log.h"

namespace {

// The list file of the model, read and parsed; none when there is no list file. `usable` is
// false when the file exists but its frame total is out of range.
std::optional<AnimationList> loading_read_list(const char* modelFile, bool& usable)
{
    const std::string name = animation_list_name(modelFile != nullptr ? modelFile : "");
    // Most models have no list: asking only for one that is there leaves the missing files the
    // file layer names to the ones that count.
    if (!fsmgr_exists(name))
        return std::nullopt;
    VfsFile file(name);
    const auto text = file.readAll();
    if (!text)
        return std::nullopt;
    AnimationList list;
    usable = parse_animation_list(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), list);
    if (!usable)
        engine_log.writeText("Animation list refused, its frame total is out of range: ", name.c_str());
    return list;
}

// The frames an animation file adds to the total in counting mode; 0 when it is missing or
// does not fit the frame limit.
int loading_count_file(const std::string& word, int totalSoFar)
{
    const std::string name = word + ".3D";
    VfsFile file(name);
    const auto image = file.readAll();
    if (!image) {
        engine_log.writeText(ANIMATION_MISSING_MESSAGE, name.c_str());
        return 0;
    }
    table_cursor in(*image);
    read_bytes(in, 4);
    AnimationHeader header;
    header.lastFrame = read_i32(in);
    const int frames = in.failed ? 0 : animation_frame_count(header);
    if (frames == 0 || totalSoFar + frames > MAX_ANIMATION_FRAMES) {
        engine_log.writeText(ANIMATION_HEADER_MESSAGE, name.c_str());
        return 0;
    }
    return frames;
}

// The frame total and the number of animations the tree is sized for.
void loading_count(const AnimationList& list, int& totalFrames, int& animationCount)
{
    if (!list.counting) {
        totalFrames = list.totalFrames;
        animationCount = static_cast<int>(std::min<size_t>(list.entries.size(), MAX_ANIMATION_FRAMES));
        return;
    }
    totalFrames = 0;
    animationCount = 0;
    for (const AnimationListEntry& entry : list.entries) {
        const int frames = loading_count_file(entry.file, totalFrames);
        if (frames > 0) {
            totalFrames += frames;
            ++animationCount;
        }
    }
}

// True when every mesh of the subtree has room for one more animation of `frameCount` frames and
// the bytes hold all their frames. Nothing is stored, so a refused animation leaves every mesh
// as it was and all meshes keep the same tracks.
bool loading_tree_fits(const dvModel& node, table_cursor& probe, int frameCount)
{
    if (node.mesh != nullptr &&
        (!mesh_has_room(*node.mesh, frameCount) || !mesh_skip_track(*node.mesh, probe, frameCount)))
        return false;
    for (int i = 0; i < node.childCount; ++i) {
        if (!loading_tree_fits(*node.children[i], probe, frameCount))
            return false;
    }
    return true;
}

AnimTrack* loading_track_slot(dvMesh* mesh, int index)
{
    if (mesh == nullptr || index < 0 || index >= mesh->animation.trackCapacity())
        return nullptr;
    return &mesh->animation.tracks[static_cast<size_t>(index)];
}

void loading_mark_skin_frames(dvMesh& mesh, int trackIndex)
{
    const AnimTrack& track = mesh.animation.tracks[static_cast<size_t>(trackIndex)];
    for (int f = track.firstFrame; f < track.endFrame; ++f)
        mesh.animation.skinFrames[static_cast<size_t>(f)].track = trackIndex;
}

// Reads one animation (the contents of an animation file or pack chunk) into the tree. False,
// with the message, when it is refused; then nothing of it is stored.
bool loading_read_animation(dvModel& root, std::span<const uint8_t> contents, const std::string& source)
{
    dvMesh* const mesh = root.mesh;
    table_cursor in(contents);
    AnimationHeader header;
    if (mesh == nullptr || !read_animation_header(in, header)) {
        engine_log.writeText(ANIMATION_HEADER_MESSAGE, source.c_str());
        return false;
    }
    const int frames = animation_frame_count(header);
    table_cursor probe = in;
    if (frames == 0 || !loading_tree_fits(root, probe, frames)) {
        engine_log.writeText("Animation refused, its frames do not fit the animation list: ", source.c_str());
        return false;
    }
    const int index = mesh->animationCount;
    AnimTrack& track = mesh->animation.tracks[static_cast<size_t>(index)];
    track.rate = header.rate;
    root.readAnimationFrames(in, frames);
    if (read_extension_tag(in) && root.skinned &&
        !read_extension_block(in, mesh->boneCount, mesh->vertexCount, track))
        engine_log.writeText("Animation extension block refused, it is cut short: ", source.c_str());
    if (root.skinned)
        loading_mark_skin_frames(*mesh, index);
    return true;
}

// The pack of the list (or the default one); empty when there is none.
std::string loading_pack_name(const AnimationList& list, const char* modelFile)
{
    return list.pack.empty() ? animation_pack_name(modelFile) : list.pack;
}


void loading_name_last_track(dvModel& root, const std::string& name)
{
    root.mesh->animation.tracks[static_cast<size_t>(root.mesh->animationCount - 1)].name = name;
}

// Every animation from its chunk of the pack, in list order.
void loading_from_pack(dvModel& root, const AnimationList& list, std::span<const uint8_t> image, const std::string& packName)
{
    AnimationPack pack(image);
    for (const AnimationListEntry& entry : list.entries) {
        // A chunk past the end of the pack reads as an empty one, whose tag is then wrong.
        std::span<const uint8_t> contents;
        pack.nextChunk(contents);
        if (loading_read_animation(root, contents, packName))
            loading_name_last_track(root, entry.name);
    }
}

// Every animation from its own file.
void loading_from_files(dvModel& root, const AnimationList& list)
{
    for (const AnimationListEntry& entry : list.entries) {
        const std::string name = entry.file + ".3D";
        VfsFile file(name);
        const auto image = file.readAll();
        if (!image)
            engine_log.writeText(ANIMATION_MISSING_MESSAGE, name.c_str());
        else if (loading_read_animation(root, *image, name))
            loading_name_last_track(root, entry.name);
    }
}

}  // namespace

void dvModel::loadAnimations(const char* modelFile)
{
    bool usable = true;
    const std::optional<AnimationList> list = loading_read_list(modelFile, usable);
    if (!list) {
        if (mesh != nullptr && (mesh->flags & MESH_VERTEX_ANIMATED) != 0) {
            engine_log.write("Keyframe flag set and no corresponding .ini file found");
            mesh->flags &= ~MESH_VERTEX_ANIMATED;
        }
        return;
    }
    if (!usable)
        return;
    loading_count(*list, totalFrames, animationCount);
    allocateAnimations(animationCount, totalFrames);

    const std::string packName = loading_pack_name(*list, modelFile);
    // The pack is optional (the animation files stand in for it): one that is not there is not
    // asked for.
    VfsFile packFile(fsmgr_exists(packName) ? packName : std::string());
    const auto packImage = packFile.readAll();
    if (packImage)
        loading_from_pack(*this, *list, *packImage, packName);
    else
        loading_from_files(*this, *list);
}

void dvModel::countAnimations(const char* modelFile)
{
    bool usable = true;
    const std::optional<AnimationList> list = loading_read_list(modelFile, usable);
    if (!list || !usable)
        return;
    loading_count(*list, totalFrames, animationCount);
    animationCounter = animationCount;
}

void dvModel::allocateAnimations(int trackCount, int frameCount)
{
    if (mesh != nullptr)
        mesh->allocateAnimation(trackCount, frameCount);
    for (int i = 0; i < childCount; ++i)
        children[i]->allocateAnimations(trackCount, frameCount);
}

void dvModel::readAnimationFrames(table_cursor& in, int frameCount)
{
    const int k = animationCounter;
    if (mesh != nullptr) {
        // A mesh that an earlier node shares already holds this animation: its copy is passed over.
        if (mesh_track_count(*mesh) > k)
            mesh_skip_track(*mesh, in, frameCount);
        else
            mesh->readAnimationTrack(in, frameCount);
    }
    const AnimTrack* const own = mesh != nullptr ? mesh_track(*mesh, k) : nullptr;
    for (int i = 0; i < childCount; ++i) {
        dvModel& child = *children[i];
        AnimTrack* const below = loading_track_slot(child.mesh, k);
        if (own != nullptr && below != nullptr) {
            below->rate = own->rate;
            below->firstFrame = own->firstFrame;
            below->endFrame = own->endFrame;
        }
        child.readAnimationFrames(in, frameCount);
    }
    animationCounter = k + 1;
}
