// Writing animation files and packs: one animation file holds the key frames of every node of a
// model, depth first, and optionally a skinned model's own rest shape for the track.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Building one animation file. The caller writes, for every node in tree order, the frames in
// the form its mesh expects, then ends the file.
class AnimationImage {
public:
    using Float3 = std::array<float, 3>;

    // The header: "ANIM", the last frame number (frames - 1) and the rate.
    AnimationImage(int frames, int rate);

    // Meshes that are not skinned lead each track with the flags word (0x1 packed positions,
    // 0x2 indexed normals).
    void flags(uint32_t animFlags);
    // A key matrix with unit axes and this translation.
    void keyMatrix(const Float3& translation);
    // A key matrix given as its four rows (axes, then translation).
    void keyMatrix(const std::array<Float3, 4>& rows);
    void frameBox(const Float3& min, const Float3& max);
    // One frame's vertices of a vertex-animated mesh, as floats, then its 12-byte trailer.
    void vertexFrame(std::span<const Float3> positions, std::span<const Float3> normals);
    // One bone of a skinned frame: rotation quaternion (x, y, z, w) and translation.
    void bone(const std::array<float, 4>& rotation, const Float3& translation);

    // Ends the file: with `extension`, the "EXT1" tag and the block (bind matrices, packing box,
    // packed positions, normals); without, another tag.
    struct Extension {
        std::vector<std::array<float, 16>> binds;
        Float3 origin{};
        Float3 extent{};
        std::vector<uint32_t> packedPositions;
        std::vector<Float3> normals;
    };
    std::vector<uint8_t> finish(const Extension* extension = nullptr);

    // Raw values, for files that must break the format.
    void u16(uint16_t value);
    void u32(uint32_t value);
    void f32(float value);

private:
    std::vector<uint8_t> bytes_;
};

// A pack: every animation file as a chunk led by its byte count.
std::vector<uint8_t> animation_pack(std::span<const std::vector<uint8_t>> files);
