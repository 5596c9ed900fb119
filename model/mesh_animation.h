// Animation data of one mesh: tracks, per-frame key matrices, and either whole vertex frames
// (vertex-animated meshes) or per-bone rotations and translations (skinned meshes).
//
// Frames are numbered across all tracks of a model; a track is a run of consecutive frames. The
// storage is sized once for the model's frame and track totals and never grows, so every write
// is checked against it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "core/table_codec.h"

class dvMesh;

using AnimFloat3 = std::array<float, 3>;

// Animation flags word of a vertex-animated track.
inline constexpr uint32_t ANIM_POSITIONS_PACKED = 0x1;
inline constexpr uint32_t ANIM_NORMALS_INDEXED = 0x2;

// The skinning effect holds this many bone matrices.
inline constexpr int MAX_SKIN_BONES = 30;
// Tracks keep frame numbers in 16 bits.
inline constexpr int MAX_ANIMATION_FRAMES = 32767;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Three floats / a 4 x 4 matrix, little-endian, row by row; zeros past the end of the bytes.
AnimFloat3 read_float3(table_cursor& in);
dvMatrix read_matrix4(table_cursor& in);

// a + t (b - a), each component.
AnimFloat3 lerp_float3(const AnimFloat3& a, const AnimFloat3& b, float t);

// Shortest-arc interpolation; not renormalised.
Quaternion quaternion_slerp(const Quaternion& q1, Quaternion q2, float t);
// The rotation as a matrix with a zero translation row.
dvMatrix quaternion_to_matrix(const Quaternion& q);

struct AnimTrack {
    int32_t rate = 0;         // frames per second
    int16_t firstFrame = 0;
    int16_t endFrame = 0;     // one past the last frame
    uint32_t loopMode = 0;    // 1 wraps, anything else holds the last frame
    std::string name;         // only the root mesh's tracks are named
    AnimFloat3 trailer{};     // last 12 bytes of a vertex frame; kept, never read
    // The track's own rest shape (skinned meshes); empty unless the file carried it.
    std::vector<dvMatrix> bindSet;
    std::vector<uint32_t> setPositions;
    std::vector<AnimFloat3> setNormals;
    AnimFloat3 setOrigin{};
    AnimFloat3 setExtent{};
    AnimFloat3 setScale{};
};

struct FrameBox {
    AnimFloat3 min{};
    AnimFloat3 max{};
};

// One frame of a skinned mesh: a rotation and translation per bone.
struct SkinFrame {
    std::vector<AnimFloat3> translations;
    std::vector<Quaternion> rotations;
    int track = -1;  // the track the frame belongs to (its bind set, when it has one)
};

// The storage of one mesh, sized by dvMesh::allocateAnimation.
struct MeshAnimation {
    std::vector<AnimTrack> tracks;         // the allocated track slots
    std::vector<dvMatrix> frameMatrices;   // the node's key matrix per frame
    std::vector<SkinFrame> skinFrames;     // skinned meshes
    std::vector<FrameBox> frameBoxes;      // skinned and vertex-animated meshes
    std::vector<AnimFloat3> frameScales;   // vertex-animated meshes: packed position steps
    std::vector<uint32_t> framePackedPositions;  // F x V, packed vertex-animated meshes
    std::vector<AnimFloat3> framePositions;      // F x V, float vertex-animated meshes
    std::vector<uint16_t> frameNormalIndices;    // F x V, indexed vertex-animated meshes
    std::vector<AnimFloat3> frameNormals;        // F x V, float vertex-animated meshes

    int framesLoaded = 0;
    // The pose last put into the vertex buffer.
    int frameA = 0;
    int frameB = 0;
    float blend = 0.0f;
    // The track whose rest shape the skinned vertices hold; -1 after the render buffers are built.
    int appliedTrack = -1;

    int frameCapacity() const { return static_cast<int>(frameMatrices.size()); }
    int trackCapacity() const { return static_cast<int>(tracks.size()); }
};

// Reading what a mesh stores, with the frame and track numbers checked against the storage.
// The number of tracks the mesh holds.
int mesh_track_count(const dvMesh& mesh);
// Track `index`, or null when the mesh holds no such track.
const AnimTrack* mesh_track(const dvMesh& mesh, int index);
// The key matrix / box of frame `frame`, or null when the mesh stores no such frame.
const dvMatrix* mesh_frame_matrix(const dvMesh& mesh, int frame);
const FrameBox* mesh_frame_box(const dvMesh& mesh, int frame);

// True when the mesh has a free track and room for that many more frames (and, skinned, bones
// the skinning effect can hold).
bool mesh_has_room(const dvMesh& mesh, int frameCount);
// Moves the cursor past the frames of one track of the mesh, as dvMesh::readAnimationTrack would
// read them; false when the bytes run out.
bool mesh_skip_track(const dvMesh& mesh, table_cursor& in, int frameCount);
