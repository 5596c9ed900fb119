// The pictures of ANIMATE and SINGLEFRAME tags: where a tag's picture comes from (a picture file
// or 4 x 4 atlas, a numbered frame sequence, or a video), which frame it shows, and the quad it is
// queued as.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "model/frame_sequence.h"
#include "model/video_texture.h"

class dvMatrix;
class dvVector;
struct ModelTag;

// ModelTag::frameSource values.
inline constexpr int32_t tag_source_unresolved = -1;
inline constexpr int32_t tag_source_none = -2;
inline constexpr int32_t tag_source_picture = 0;
inline constexpr int32_t tag_source_video = 1;
inline constexpr int32_t tag_source_sequence = 2;

// One video stream and one frame sequence per picture name, shared by every tag that shows it;
// they live until shutdown.
extern std::map<std::string, VideoTexture, std::less<>> video_texture_map;
extern std::map<std::string, FrameSequence, std::less<>> frame_sequence_map;
// Closes every video and releases every sequence.
void release_tag_picture_sources();

// The frame a running picture shows at the tick: first + tick mod (limit - first), the count
// taken unsigned; a range that holds no frame (limit not above first) shows the first frame.
int32_t tag_running_frame(uint32_t tick, int32_t first, int32_t limit);
// The four corners of the tag's picture in the tree's space for the world x view matrix M: the
// tag's own points (mode 0), a quad facing the viewer (mode 1) or turned about the tag's axis
// towards the viewer (mode 2).
void tag_quad_corners(const ModelTag& tag, const dvMatrix& M, dvVector corners[4]);
// The corners' texture coordinates: the frame's cell of a 4 x 4 atlas for an ANIMATE picture
// file, the whole picture otherwise.
void tag_quad_uv(const ModelTag& tag, float uv[8]);
