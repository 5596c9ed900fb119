// The files that hold a model's animations: the list beside the model file, one animation file
// per animation, or one pack with all of them in list order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_codec.h"

struct AnimTrack;

// The list file of a model: its name with the extension replaced by "ini".
std::string animation_list_name(std::string_view model_file);
// The pack used when the list names none: the extension replaced by "3DM".
std::string animation_pack_name(std::string_view model_file);

struct AnimationListEntry {
    std::string file;  // the animation file's name without ".3D"
    std::string name;  // the track name
};

struct AnimationList {
    bool counting = false;  // the frame total is counted from the animation files
    int totalFrames = 0;    // the list's own total; 0 when counting
    std::string pack;       // "" for the default pack
    std::vector<AnimationListEntry> entries;
};

// False (the list unusable) when the frame total is not 0..32767.
bool parse_animation_list(std::string_view text, AnimationList& list);

struct AnimationHeader {
    int32_t lastFrame = 0;  // the animation has lastFrame + 1 frames
    int32_t rate = 0;
};

// Reads the tag and the header; false when the tag is not "ANIM" or the bytes run out.
bool read_animation_header(table_cursor& cursor, AnimationHeader& header);
// The header's frame count, or 0 when it is not 1..32767.
int animation_frame_count(const AnimationHeader& header);

// Reads the four-byte tag after the key frames; true when it is "EXT1" in any case.
bool read_extension_tag(table_cursor& cursor);
// Reads a track's own bind set and rest shape for a mesh of `bones` bones and `vertices`
// vertices into the track. False, with the track untouched, when the block is short or the
// counts are out of range.
bool read_extension_block(table_cursor& cursor, int bones, int vertices, AnimTrack& track);

// Walks the chunks of a pack: a byte count, then that many bytes of one animation file.
class AnimationPack {
public:
    explicit AnimationPack(std::span<const uint8_t> image) : image_(image) {}

    // The contents of the next chunk; false at the end of the pack or at a chunk whose size
    // does not fit what is left of it.
    bool nextChunk(std::span<const uint8_t>& contents);

private:
    std::span<const uint8_t> image_;
    size_t position_ = 0;
};

// Animation file, list and pack messages for the engine log.
inline constexpr const char* ANIMATION_MISSING_MESSAGE = "Animation file does not exist:";
inline constexpr const char* ANIMATION_HEADER_MESSAGE = "Animation file header mis-match:";
