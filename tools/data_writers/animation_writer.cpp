/*
 * Builds the bytes of one animation file in memory and joins finished files into a pack. The
 * constructor writes the header, the frame methods append floats in call order, and finish adds
 * the closing tag and hands out the bytes. Nothing here compares the frames written with the count
 * in the header, so the caller must keep the two in step.
 */
#include "tools/data_writers/animation_writer.h"

#include <cstring>

#include "core/table_codec.h"

AnimationImage::AnimationImage(int frames, int rate)
{
    bytes_.insert(bytes_.end(), {'A', 'N', 'I', 'M'});
    write_i32(bytes_, frames - 1);
    write_i32(bytes_, rate);
}

void AnimationImage::u16(uint16_t value)
{
    write_u16(bytes_, value);
}

void AnimationImage::u32(uint32_t value)
{
    write_u32(bytes_, value);
}

void AnimationImage::f32(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number, so 1.0f is stored as 0x3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    write_u32(bytes_, bits);
}

void AnimationImage::flags(uint32_t animFlags)
{
    u32(animFlags);
}

void AnimationImage::keyMatrix(const Float3& translation)
{
    // Four rows cannot form a Float3, so this picks the other overload and does not recurse.
    keyMatrix({Float3{1, 0, 0}, Float3{0, 1, 0}, Float3{0, 0, 1}, translation});
}

void AnimationImage::keyMatrix(const std::array<Float3, 4>& rows)
{
    for (const Float3& row : rows)
        for (const float value : row)
            f32(value);
}

void AnimationImage::frameBox(const Float3& min, const Float3& max)
{
    for (const float value : min)
        f32(value);
    for (const float value : max)
        f32(value);
}

void AnimationImage::vertexFrame(std::span<const Float3> positions, std::span<const Float3> normals)
{
    for (const Float3& p : positions)
        for (const float value : p)
            f32(value);
    for (const Float3& n : normals)
        for (const float value : n)
            f32(value);
    for (int i = 0; i < 3; ++i)
        f32(0.0f);
}

void AnimationImage::bone(const std::array<float, 4>& rotation, const Float3& translation)
{
    for (const float value : rotation)
        f32(value);
    for (const float value : translation)
        f32(value);
}

// The tag goes into bytes_ itself and the caller gets a copy, so call this once, after the last
// frame.
std::vector<uint8_t> AnimationImage::finish(const Extension* extension)
{
    if (extension == nullptr) {
        bytes_.insert(bytes_.end(), {'N', 'O', 'N', 'E'});
        return bytes_;
    }
    bytes_.insert(bytes_.end(), {'E', 'X', 'T', '1'});
    for (const auto& bind : extension->binds)
        for (const float value : bind)
            f32(value);
    frameBox(extension->origin, extension->extent);
    for (const uint32_t packed : extension->packedPositions)
        u32(packed);
    for (const Float3& n : extension->normals)
        for (const float value : n)
            f32(value);
    return bytes_;
}

std::vector<uint8_t> animation_pack(std::span<const std::vector<uint8_t>> files)
{
    std::vector<uint8_t> pack;
    for (const std::vector<uint8_t>& file : files) {
        // The count leaves out its own four bytes; an empty file becomes a lone zero count.
        write_i32(pack, static_cast<int32_t>(file.size()));
        pack.insert(pack.end(), file.begin(), file.end());
    }
    return pack;
}
