/*
 * Reads animation tracks into a mesh's frame storage and poses the mesh between two of those
 * frames. `allocateAnimation` must run first, since the readers refuse a track that has no room;
 * each track read is then appended after the frames already loaded. The mesh's own flags decide
 * how frames are stored, and a file that uses the other form is converted on the way in. `setPose`
 * blends stored vertices into the render vertices of an ordinary mesh, while a skinned mesh gets
 * new bone matrices and new vertices only when the track changes. Both paths end in
 * `uploadVertices`, which does nothing until a vertex buffer exists.
 */
#include "model/mesh_animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/packed_normals.h"
#include "model/mesh.h"
#include "render/engine_log.h"
#include "render/gfx.h"

AnimFloat3 read_float3(table_cursor& in)
{
    const float x = read_f32(in);
    const float y = read_f32(in);
    const float z = read_f32(in);
    return {x, y, z};
}

// Takes sixteen floats, row by row, unlike the twelve of `anim_key_matrix`.
dvMatrix read_matrix4(table_cursor& in)
{
    dvMatrix m;
    for (auto& row : m.m)
        for (float& element : row)
            element = read_f32(in);
    return m;
}

// t is not clamped: 0 gives a, 1 gives b up to rounding, and values outside that range
// extrapolate.
AnimFloat3 lerp_float3(const AnimFloat3& a, const AnimFloat3& b, float t)
{
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

Quaternion quaternion_slerp(const Quaternion& q1, Quaternion q2, float t)
{
    float d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    // q and -q are the same rotation, so a negative dot product means the two lie on opposite
    // sides. Flipping q2 makes the blend take the shorter way round.
    if (d < 0.0f) {
        d = -d;
        q2 = {-q2.x, -q2.y, -q2.z, -q2.w};
    }
    float k1 = 1.0f - t;
    float k2 = t;
    // Nearly equal rotations interpolate linearly: sin(w) would be too small to divide by.
    if (1.0f - d > 0.0001f) {
        const float w = std::acos(d);
        const float s = std::sin(w);
        k1 = std::sin((1.0f - t) * w) / s;
        k2 = std::sin(t * w) / s;
    }
    return {k1 * q1.x + k2 * q2.x, k1 * q1.y + k2 * q2.y, k1 * q1.z + k2 * q2.z, k1 * q1.w + k2 * q2.w};
}

// Expects a unit quaternion; nothing here normalises it. Vectors are columns: a quarter turn about
// z (z = w = 0.7071) gives m[0][1] = -1 and m[1][0] = 1, which takes the x axis to y. The fourth
// row and column are left as the `dvMatrix` constructor made them.
dvMatrix quaternion_to_matrix(const Quaternion& q)
{
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    dvMatrix m;
    m.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m.m[0][1] = 2.0f * (x * y - w * z);
    m.m[0][2] = 2.0f * (x * z + w * y);
    m.m[1][0] = 2.0f * (x * y + w * z);
    m.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m.m[1][2] = 2.0f * (y * z - w * x);
    m.m[2][0] = 2.0f * (x * z - w * y);
    m.m[2][1] = 2.0f * (y * z + w * x);
    m.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return m;
}

namespace {

// A mesh whose frames would need more than this is given none: a damaged list could otherwise
// ask for gigabytes.
constexpr size_t anim_storage_limit = size_t{256} << 20;

// These sizes must follow what the readers below consume: 12 floats of key matrix, 6 of box, 3 of
// trailer, and for each bone 4 of rotation and 3 of translation.
constexpr size_t anim_key_matrix_bytes = 48;
constexpr size_t anim_frame_box_bytes = 24;
constexpr size_t anim_trailer_bytes = 12;
constexpr size_t anim_bone_bytes = 28;

// A mesh whose name starts with '~' has no box or vertex data in its frames, only the key matrix
// and, when skinned, the bones. The size count and both readers must test this alike, or the
// cursor would land in the wrong place for the next track.
bool anim_is_marker(const dvMesh& mesh)
{
    return !mesh.name.empty() && mesh.name[0] == '~';
}

bool anim_has_vertex_frames(const dvMesh& mesh)
{
    return !mesh.isSkinned() && (mesh.flags & MESH_VERTEX_ANIMATED) != 0;
}

size_t anim_vertex_count(const dvMesh& mesh)
{
    return mesh.vertexCount > 0 ? static_cast<size_t>(mesh.vertexCount) : 0;
}

// The bytes one frame of the mesh takes in an animation file.
size_t anim_frame_bytes(const dvMesh& mesh, uint32_t animFlags)
{
    size_t bytes = anim_key_matrix_bytes;
    if (mesh.isSkinned()) {
        if (!anim_is_marker(mesh))
            bytes += anim_frame_box_bytes;
        return bytes + anim_bone_bytes * static_cast<size_t>(std::max(mesh.boneCount, 0));
    }
    // Example: 100 vertices with packed positions and indexed normals take 48 + 24 + 100 x (4 + 2)
    // + 12 = 684 bytes a frame.
    if (anim_has_vertex_frames(mesh) && !anim_is_marker(mesh)) {
        const size_t vertices = anim_vertex_count(mesh);
        const size_t position = (animFlags & ANIM_POSITIONS_PACKED) != 0 ? 4 : 12;
        const size_t normal = (animFlags & ANIM_NORMALS_INDEXED) != 0 ? 2 : 12;
        bytes += anim_frame_box_bytes + vertices * (position + normal) + anim_trailer_bytes;
    }
    return bytes;
}

// The animation flags word that leads a track of a mesh that is not skinned, left unread.
uint32_t anim_peek_flags(const table_cursor& in)
{
    // The cursor is copied, so the caller's own position does not move and the flags word is read
    // again as part of the track.
    table_cursor peek = in;
    return read_u32(peek);
}

// A track of a skinned mesh has no flags word in front. With the 684-byte frame above, ten frames
// of an ordinary mesh come to 4 + 6840 = 6844 bytes. The caller must have ruled out a negative
// frame count, which the cast would turn into a huge size.
size_t anim_track_bytes(const dvMesh& mesh, const table_cursor& in, int frameCount)
{
    const size_t flagsWord = mesh.isSkinned() ? 0 : 4;
    const uint32_t animFlags = mesh.isSkinned() ? 0 : anim_peek_flags(in);
    return flagsWord + static_cast<size_t>(frameCount) * anim_frame_bytes(mesh, animFlags);
}

// The file holds four rows of three floats; the fourth column is not stored and keeps its
// constructed value.
dvMatrix anim_key_matrix(table_cursor& in)
{
    dvMatrix key;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            key.m[row][column] = read_f32(in);
    key.normalizeRows();
    return key;
}

const AnimFloat3& anim_table_normal(uint16_t index)
{
    // An index past the table falls back to entry 0 instead of reading beyond its end.
    const PackedNormal& entry = packed_normal(index < packed_normal_count ? index : 0);
    static_assert(sizeof(PackedNormal) == sizeof(AnimFloat3));
    return reinterpret_cast<const AnimFloat3&>(entry);
}

template <typename T>
void anim_size(std::vector<T>& storage, size_t count, bool present)
{
    // Storage that the mesh does not use is left empty, so the size of a vector also tells whether
    // that kind of data is present.
    storage.assign(present ? count : 0, T{});
}

// Call this after the frames are stored, because the readers place them relative to
// `framesLoaded`. The end is exclusive: with 30 frames loaded, a track of 20 gets firstFrame 30
// and endFrame 50 and covers frames 30 to 49.
void anim_append_track(dvMesh& mesh, int frameCount)
{
    MeshAnimation& animation = mesh.animation;
    AnimTrack& track = animation.tracks[static_cast<size_t>(mesh.animationCount)];
    track.firstFrame = static_cast<int16_t>(animation.framesLoaded);
    animation.framesLoaded += frameCount;
    track.endFrame = static_cast<int16_t>(animation.framesLoaded);
    ++mesh.animationCount;
}

// Each pass of the loop reads one position in the file's form, whichever form the mesh keeps, so
// the cursor stays in step. Positions packed here are coded against this frame's own box, and
// `anim_frame_position` has to decode them with the same frame's box and scale.
void anim_read_frame_positions(dvMesh& mesh, table_cursor& in, size_t first, uint32_t animFlags, const FrameBox& box)
{
    MeshAnimation& animation = mesh.animation;
    const bool packedMesh = mesh.isPacked();
    const bool packedFrames = (animFlags & ANIM_POSITIONS_PACKED) != 0;
    if (packedMesh != packedFrames)
        engine_log.write(packedMesh ? "Mesh is packed, animation is not!" : "Mesh is NOT packed, animation IS!");
    const AnimFloat3 scale = unpack_scale(box.min, box.max);
    for (size_t v = first; v < first + anim_vertex_count(mesh); ++v) {
        if (packedMesh)
            animation.framePackedPositions[v] = packedFrames ? read_u32(in) : pack_position(read_float3(in), box.min, box.max);
        else
            animation.framePositions[v] = packedFrames ? unpack_position(read_u32(in), scale, box.min) : read_float3(in);
    }
}

void anim_read_frame_normals(dvMesh& mesh, table_cursor& in, size_t first, uint32_t animFlags)
{
    MeshAnimation& animation = mesh.animation;
    const bool indexedMesh = mesh.hasIndexedNormals();
    const bool indexedFrames = (animFlags & ANIM_NORMALS_INDEXED) != 0;
    if (indexedMesh != indexedFrames)
        engine_log.write(indexedMesh ? "Mesh normals INDEXED, animation is NOT!" : "Mesh NOT indexed, animation IS!");
    for (size_t v = first; v < first + anim_vertex_count(mesh); ++v) {
        if (indexedMesh) {
            const AnimFloat3 n = indexedFrames ? AnimFloat3{} : read_float3(in);
            // A plain normal is replaced by the index of the nearest table entry, so a mesh with
            // indexed normals keeps two bytes for each vertex whatever the file holds.
            const uint16_t index = indexedFrames ? read_u16(in) : static_cast<uint16_t>(nearest_normal_index(n[0], n[1], n[2]));
            // An index past the table would be read later by every pose.
            animation.frameNormalIndices[v] = index < packed_normal_count ? index : 0;
        } else {
            animation.frameNormals[v] = indexedFrames ? anim_table_normal(read_u16(in)) : read_float3(in);
        }
    }
}

void anim_read_vertex_frame(dvMesh& mesh, table_cursor& in, int frame, uint32_t animFlags)
{
    MeshAnimation& animation = mesh.animation;
    FrameBox& box = animation.frameBoxes[static_cast<size_t>(frame)];
    box.min = read_float3(in);
    box.max = read_float3(in);
    // The scale is worked out once here, so that posing need not derive it again for each packed
    // vertex.
    animation.frameScales[static_cast<size_t>(frame)] = unpack_scale(box.min, box.max);
    const size_t first = static_cast<size_t>(frame) * anim_vertex_count(mesh);
    anim_read_frame_positions(mesh, in, first, animFlags, box);
    anim_read_frame_normals(mesh, in, first, animFlags);
    animation.tracks[0].trailer = read_float3(in);
}


AnimFloat3 anim_frame_position(const dvMesh& mesh, int frame, size_t source)
{
    const MeshAnimation& animation = mesh.animation;
    // Frames lie back to back, one entry for each stored vertex: with 100 vertices, vertex 7 of
    // frame 3 is entry 307.
    const size_t at = static_cast<size_t>(frame) * anim_vertex_count(mesh) + source;
    if (!mesh.isPacked())
        return animation.framePositions[at];
    const size_t f = static_cast<size_t>(frame);
    return unpack_position(animation.framePackedPositions[at], animation.frameScales[f], animation.frameBoxes[f].min);
}

AnimFloat3 anim_frame_normal(const dvMesh& mesh, int frame, size_t source)
{
    const size_t at = static_cast<size_t>(frame) * anim_vertex_count(mesh) + source;
    if (mesh.hasIndexedNormals())
        return anim_table_normal(mesh.animation.frameNormalIndices[at]);
    return mesh.animation.frameNormals[at];
}

void anim_store3(float* to, const AnimFloat3& from)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The render vertex between the two frames; normals are not renormalised.
void anim_pose_vertex(const dvMesh& mesh, RenderVertex& vertex, size_t source, int frameA, int frameB, float t)
{
    anim_store3(vertex.position, lerp_float3(anim_frame_position(mesh, frameA, source), anim_frame_position(mesh, frameB, source), t));
    anim_store3(vertex.normal, lerp_float3(anim_frame_normal(mesh, frameA, source), anim_frame_normal(mesh, frameB, source), t));
}


// The skinned vertices take the rest shape of the track: its own when it carries one, else the
// stored shape (normals too, which an earlier track's shape may have replaced).
void anim_apply_track_shape(dvMesh& mesh, int trackIndex)
{
    const AnimTrack* const track = mesh_track(mesh, trackIndex);
    const size_t vertices = anim_vertex_count(mesh);
    // Both arrays must cover every stored vertex before the track's own shape is used; a partial
    // one counts as none.
    const bool ownShape = track != nullptr && track->setPositions.size() == vertices && track->setNormals.size() == vertices;
    // The three arrays run in parallel over the render vertices, and the shortest sets the limit.
    const size_t count = std::min({mesh.skinnedVertices.size(), mesh.renderVertices.size(), mesh.renderToSource.size()});
    for (size_t i = 0; i < count; ++i) {
        SkinnedVertex& skinned = mesh.skinnedVertices[i];
        // Several render vertices may come from one stored vertex, so the track's shape is looked
        // up through `renderToSource` and not by i.
        const size_t source = mesh.renderToSource[i];
        if (ownShape && source < vertices) {
            anim_store3(skinned.position, unpack_position(track->setPositions[source], track->setScale, track->setOrigin));
            anim_store3(skinned.normal, track->setNormals[source]);
        } else {
            std::copy_n(mesh.renderVertices[i].position, 3, skinned.position);
            std::copy_n(mesh.renderVertices[i].normal, 3, skinned.normal);
        }
    }
}

}  // namespace

int mesh_track_count(const dvMesh& mesh)
{
    // The clamp keeps `mesh_track` inside the storage even when `animationCount` is larger than
    // the number of tracks allocated.
    return std::clamp(mesh.animationCount, 0, mesh.animation.trackCapacity());
}

const AnimTrack* mesh_track(const dvMesh& mesh, int index)
{
    if (index < 0 || index >= mesh_track_count(mesh))
        return nullptr;
    return &mesh.animation.tracks[static_cast<size_t>(index)];
}

const dvMatrix* mesh_frame_matrix(const dvMesh& mesh, int frame)
{
    if (frame < 0 || frame >= mesh.animation.frameCapacity())
        return nullptr;
    return &mesh.animation.frameMatrices[static_cast<size_t>(frame)];
}

const FrameBox* mesh_frame_box(const dvMesh& mesh, int frame)
{
    if (frame < 0 || static_cast<size_t>(frame) >= mesh.animation.frameBoxes.size())
        return nullptr;
    return &mesh.animation.frameBoxes[static_cast<size_t>(frame)];
}

bool mesh_has_room(const dvMesh& mesh, int frameCount)
{
    const MeshAnimation& storage = mesh.animation;
    // Frame storage is sized for at most MAX_SKIN_BONES bones, while `readSkinFrames` writes
    // `boneCount` of them. A larger count has to be refused here or the writes would run past the
    // end.
    const bool bonesFit = !mesh.isSkinned() || (mesh.boneCount >= 0 && mesh.boneCount <= MAX_SKIN_BONES);
    return bonesFit && frameCount > 0 && mesh.animationCount >= 0 && mesh.animationCount < storage.trackCapacity() &&
           storage.framesLoaded + frameCount <= storage.frameCapacity();
}

// Moves the cursor past a track without storing it, using the same size sum as the readers, so the
// next track can still be found. False for a frame count of 0 or less, or when the bytes run out.
bool mesh_skip_track(const dvMesh& mesh, table_cursor& in, int frameCount)
{
    if (frameCount <= 0)
        return false;
    return read_bytes(in, anim_track_bytes(mesh, in, frameCount)) != nullptr;
}

void dvMesh::allocateAnimation(int trackCount, int totalFrames)
{
    // A mesh that two nodes share is sized once.
    if (trackCount <= 0 || totalFrames <= 0 || animation.trackCapacity() > 0)
        return;
    const size_t frames = static_cast<size_t>(std::min(totalFrames, MAX_ANIMATION_FRAMES));
    const size_t vertices = anim_vertex_count(*this);
    const bool vertexFrames = anim_has_vertex_frames(*this);
    // This is an upper estimate, with both vertex arrays counted at full float size even if
    // packed. A mesh of 20,000 animated vertices counts 480,000 bytes a frame, so about 559 frames
    // reach the limit. A refused mesh keeps no storage, and `mesh_has_room` then turns its tracks
    // away.
    const size_t perFrame = sizeof(dvMatrix) + sizeof(FrameBox) + sizeof(AnimFloat3) +
                            (vertexFrames ? vertices * 2 * sizeof(AnimFloat3) : 0) +
                            (isSkinned() ? static_cast<size_t>(std::max(boneCount, 0)) * 28 : 0);
    if (frames * perFrame > anim_storage_limit) {
        engine_log.writeText("Animation frames refused, they would take too much memory for mesh: ", name.c_str());
        return;
    }
    // A track holds at least one frame, so there is no use for more tracks than the frame limit.
    animation.tracks.assign(static_cast<size_t>(std::min(trackCount, MAX_ANIMATION_FRAMES)), AnimTrack{});
    animation.frameMatrices.assign(frames, dvMatrix());
    // Skinned frames have a box too, but only vertex frames need a scale for decoding positions.
    anim_size(animation.frameBoxes, frames, isSkinned() || vertexFrames);
    anim_size(animation.frameScales, frames, vertexFrames);
    anim_size(animation.framePackedPositions, frames * vertices, vertexFrames && isPacked());
    anim_size(animation.framePositions, frames * vertices, vertexFrames && !isPacked());
    anim_size(animation.frameNormalIndices, frames * vertices, vertexFrames && hasIndexedNormals());
    anim_size(animation.frameNormals, frames * vertices, vertexFrames && !hasIndexedNormals());
    if (isSkinned()) {
        const size_t bones = static_cast<size_t>(std::clamp(boneCount, 0, MAX_SKIN_BONES));
        animation.skinFrames.resize(frames);
        for (SkinFrame& frame : animation.skinFrames) {
            frame.translations.assign(bones, AnimFloat3{});
            frame.rotations.assign(bones, Quaternion{});
        }
    }
}

bool dvMesh::readAnimationTrack(table_cursor& in, int frameCount)
{
    if (in.failed)
        return false;
    if (isSkinned())
        return readSkinFrames(in, frameCount);
    // The whole track is measured before anything is read, so the loop cannot run out of bytes
    // halfway and leave a partial track. On false the cursor and the loaded frames are unchanged.
    // `mesh_has_room` comes first because it rejects frame counts below 1 before the size is
    // computed.
    if (!mesh_has_room(*this, frameCount) || in.remaining() < anim_track_bytes(*this, in, frameCount))
        return false;
    const uint32_t animFlags = read_u32(in);
    const bool vertexFrames = anim_has_vertex_frames(*this) && !anim_is_marker(*this);
    for (int f = 0; f < frameCount; ++f) {
        const int frame = animation.framesLoaded + f;
        animation.frameMatrices[static_cast<size_t>(frame)] = anim_key_matrix(in);
        if (vertexFrames)
            anim_read_vertex_frame(*this, in, frame, animFlags);
    }
    anim_append_track(*this, frameCount);
    return true;
}

bool dvMesh::readSkinFrames(table_cursor& in, int frameCount)
{
    // The same checks as for an ordinary track, plus the bone limit inside `mesh_has_room`, which
    // keeps the bone loop within the arrays of each frame.
    if (in.failed || !mesh_has_room(*this, frameCount) || in.remaining() < anim_track_bytes(*this, in, frameCount))
        return false;
    for (int f = 0; f < frameCount; ++f) {
        const size_t frame = static_cast<size_t>(animation.framesLoaded + f);
        animation.frameMatrices[frame] = anim_key_matrix(in);
        if (!anim_is_marker(*this)) {
            animation.frameBoxes[frame].min = read_float3(in);
            animation.frameBoxes[frame].max = read_float3(in);
        }
        SkinFrame& skin = animation.skinFrames[frame];
        // For each bone the rotation comes before the translation, in the order x, y, z, w.
        for (int b = 0; b < boneCount; ++b) {
            Quaternion& q = skin.rotations[static_cast<size_t>(b)];
            q.x = read_f32(in);
            q.y = read_f32(in);
            q.z = read_f32(in);
            q.w = read_f32(in);
            skin.translations[static_cast<size_t>(b)] = read_float3(in);
        }
    }
    anim_append_track(*this, frameCount);
    return true;
}

void dvMesh::setPose(int frameA, int frameB, float t)
{
    if (isSkinned()) {
        setSkinPose(frameA, frameB, t);
        return;
    }
    // The frames and blend are recorded even for a mesh that has only key matrices and returns
    // just below with its vertices untouched.
    animation.frameA = frameA;
    animation.frameB = frameB;
    animation.blend = t;
    if (mesh_track_count(*this) == 0 || !anim_has_vertex_frames(*this) || anim_is_marker(*this))
        return;
    const FrameBox* const boxA = mesh_frame_box(*this, frameA);
    const FrameBox* const boxB = mesh_frame_box(*this, frameB);
    // Both frames must exist before any vertex is touched, since the vertex lookups below do not
    // check the frame number.
    if (boxA == nullptr || boxB == nullptr)
        return;
    const size_t count = std::min(renderVertices.size(), renderToSource.size());
    for (size_t i = 0; i < count; ++i) {
        if (renderToSource[i] < anim_vertex_count(*this))
            anim_pose_vertex(*this, renderVertices[i], renderToSource[i], frameA, frameB, t);
    }
    uploadVertices();
    // The box follows the pose, blended with the same t as the vertices.
    boxMin = lerp_float3(boxA->min, boxB->min, t);
    boxMax = lerp_float3(boxA->max, boxB->max, t);
}

void dvMesh::setSkinPose(int frameA, int frameB, float t)
{
    // Repeating the last pose costs nothing. The comparison is exact, so the smallest change in t
    // evaluates again; calling `evaluateSkinPose` directly skips this test.
    if (frameA == animation.frameA && frameB == animation.frameB && t == animation.blend)
        return;
    evaluateSkinPose(frameA, frameB, t);
}

void dvMesh::evaluateSkinPose(int frameA, int frameB, float t)
{
    animation.frameA = frameA;
    animation.frameB = frameB;
    animation.blend = t;
    const std::vector<SkinFrame>& frames = animation.skinFrames;
    if (frameA < 0 || frameB < 0 || static_cast<size_t>(std::max(frameA, frameB)) >= frames.size())
        return;
    const SkinFrame& a = frames[static_cast<size_t>(frameA)];
    const SkinFrame& b = frames[static_cast<size_t>(frameB)];
    // The first frame's track decides the bind matrices and the rest shape, even when the second
    // frame belongs to another track. Its own binds count only if there is one for each bone;
    // otherwise the bones' stored binds serve.
    const AnimTrack* const track = mesh_track(*this, a.track);
    const bool ownBinds = track != nullptr && track->bindSet.size() == bones.size();
    const size_t count = std::min(bones.size(), a.rotations.size());
    for (size_t i = 0; i < count; ++i) {
        MeshBone& bone = bones[i];
        // A bone that moves no vertex is passed over and keeps its earlier rotation, translation
        // and skin matrix, so those values are current only for bones with influences.
        if (bone.influences.empty())
            continue;
        bone.rotation = quaternion_slerp(a.rotations[i], b.rotations[i], t);
        bone.translation = lerp_float3(a.translations[i], b.translations[i], t);
        dvMatrix pose = quaternion_to_matrix(bone.rotation);
        pose.setTranslation(dvVector(bone.translation[0], bone.translation[1], bone.translation[2]));
        // The bind matrix acts on a point first.
        pose *= ownBinds ? track->bindSet[i] : bone.bind;
        bone.skinMatrix = pose;
    }
    // Poses within one track change only the bone matrices, so the vertices are rewritten and
    // uploaded just when the track changes.
    if (a.track != animation.appliedTrack) {
        anim_apply_track_shape(*this, a.track);
        uploadVertices();
        animation.appliedTrack = a.track;
    }
}

void dvMesh::uploadVertices()
{
    // A pose set before the vertex buffer is made changes only the arrays in memory.
    if (renderVertexCount <= 0 || renderer == nullptr || vertexBuffer < 0)
        return;
    void* const memory = renderer->lockVertexBuffer(vertexBuffer, 0, renderVertexCount, 0, true);
    if (memory == nullptr)
        return;
    // The copy is bounded by both the array and the buffer's vertex count, so neither is overrun
    // if they differ.
    if (isSkinned())
        std::memcpy(memory, skinnedVertices.data(), std::min(skinnedVertices.size(), size_t(renderVertexCount)) * sizeof(SkinnedVertex));
    else
        std::memcpy(memory, renderVertices.data(), std::min(renderVertices.size(), size_t(renderVertexCount)) * sizeof(RenderVertex));
    renderer->unlockVertexBuffer(vertexBuffer);
}
