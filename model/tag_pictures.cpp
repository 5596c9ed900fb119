#include "model/tag_pictures.h"

#include <cstdio>
#include <string_view>

#include "core/dv_math.h"
#include "core/file_layer.h"
#include "core/frame_clock.h"
#include "effects/contrails.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "platform/gpu/device_types.h"
#include "render/engine_log.h"
#include "render/gfx.h"

namespace gpu = platform::gpu;

std::map<std::string, VideoTexture, std::less<>> video_texture_map;
std::map<std::string, FrameSequence, std::less<>> frame_sequence_map;

namespace {

constexpr int tag_sequence_frames = 30;
constexpr uint32_t tag_texture_flags = 1;  // no mip levels

// "<name>.<extension>"; false when it does not fit.
bool tag_file_name(char (&out)[64], const char* name, const char* extension)
{
    const int length = std::snprintf(out, sizeof out, "%s.%s", name, extension);
    return length > 0 && static_cast<size_t>(length) < sizeof out;
}

// A sequence already loaded under the name, or one loaded now; an empty one is not kept, so the
// tag goes on to look for a video.
bool tag_sequence_found(const char* name)
{
    if (frame_sequence_map.contains(std::string_view(name)))
        return true;
    const auto made = frame_sequence_map.try_emplace(name).first;
    made->second.load(name, tag_sequence_frames);
    if (made->second.count() > 0)
        return true;
    frame_sequence_map.erase(made);
    return false;
}

int32_t tag_video_source(ModelTag& tag)
{
    char file[64];
    if (!tag_file_name(file, tag.frameName, "avi") || !fsmgr_exists(file)) {
        engine_log.writeText("Can't open file", tag.frameName);
        return tag_source_none;
    }
    VideoTexture& video = video_texture_map.try_emplace(tag.frameName).first->second;
    if (!video.isOpen && video.open(tag.frameName) != 0) {
        engine_log.write("Error initializing AVI");
        return tag_source_none;
    }
    // Each tag copies the frames into a texture of its own.
    tag.videoTexture = renderer->createTexture(video.width, video.height, nullptr, video.format, tag_texture_flags);
    if (tag.videoTexture < 0) {
        engine_log.write("Error creating AVI texture");
        return tag_source_none;
    }
    engine_log.writeText("File opened", file);
    return tag_source_video;
}

// Tried in this order: a picture file, a numbered sequence, a video.
int32_t tag_resolve_source(ModelTag& tag)
{
    char file[64];
    if (tag_file_name(file, tag.frameName, "tga") && fsmgr_exists(file)) {
        renderer->loadTexture(file, gpu::fmt_a8r8g8b8, tag_texture_flags, 0, 0);
        return tag_source_picture;
    }
    if (tag_sequence_found(tag.frameName))
        return tag_source_sequence;
    return tag_video_source(tag);
}

// The texture of this draw, -1 for none; a video's frame is copied in now.
int tag_texture(ModelTag& tag)
{
    const std::string_view name(tag.frameName);
    switch (tag.frameSource) {
    case tag_source_picture: {
        char file[64];
        tag_file_name(file, tag.frameName, "tga");
        return renderer->loadTexture(file, gpu::fmt_a8r8g8b8, tag_texture_flags, 0, 0);
    }
    case tag_source_sequence: {
        const auto found = frame_sequence_map.find(name);
        return found == frame_sequence_map.end() ? -1 : found->second.frame(tag.currentFrame + 1, false);
    }
    case tag_source_video: {
        const auto found = video_texture_map.find(name);
        if (found == video_texture_map.end() || !found->second.isOpen) {
            engine_log.write("Attempt to use uninitalized AVI texture");
            return -1;
        }
        found->second.uploadFrame(tag.videoTexture, tag.currentFrame, false);
        tag.videoFrame = tag.currentFrame;
        return tag.videoTexture;
    }
    default:
        return -1;
    }
}

// A tag that shows nothing at a frame other than 0 narrows its range below that frame.
void tag_cut_range(ModelTag& tag)
{
    if (tag.currentFrame == 0)
        return;
    tag.frameLimit = tag.currentFrame - 1;
    tag.currentFrame = 0;
    if (tag.frameLimit <= tag.firstFrame)
        tag.frameLimit = tag.firstFrame + 1;
}

dvVector tag_scaled(dvVector v, float length)
{
    if (v.lengthSquared() <= 0.0f)
        return dvVector(0.0f, 0.0f, 0.0f);
    v.normalize();
    return v * length;
}

// View 1 (a target display) draws a tag's effect at once with the renderer's own matrices.
bool tag_effect_drawn_now(dvFastEffect& effect)
{
    if (renderer->currentView != 1)
        return false;
    effect.useCapturedTransform = false;
    effect.render();
    effect.useCapturedTransform = true;
    return true;
}

// In the main views the effect records where the tag is; in view 1 it draws at once.
void tag_place_effect(dvFastEffect& effect, const dvMatrix& M)
{
    if (tag_effect_drawn_now(effect))
        return;
    renderer->pushWorld();
    renderer->pushView();
    renderer->setWorldMatrix(M);
    renderer->identityView();
    effect.captureTransform();
    renderer->popWorld();
    renderer->popView();
}

}  // namespace

void release_tag_picture_sources()
{
    video_texture_map.clear();
    frame_sequence_map.clear();
}

int32_t tag_running_frame(uint32_t tick, int32_t first, int32_t limit)
{
    if (limit <= first)
        return first;
    const uint32_t count = static_cast<uint32_t>(limit) - static_cast<uint32_t>(first);
    return static_cast<int32_t>(tick % count) + first;
}

void tag_quad_corners(const ModelTag& tag, const dvMatrix& M, dvVector corners[4])
{
    const dvVector* const p = tag.points;
    if (tag.mode == 1) {
        const dvVector centre = (p[0] + p[2]) * 0.5f;
        const float half = (p[0] - centre).length() / 1.14142f;
        const dvVector up = tag_scaled(dvVector(M.m[0][1], M.m[1][1], M.m[2][1]), half);
        const dvVector right = tag_scaled(dvVector(M.m[0][0], M.m[1][0], M.m[2][0]), half);
        corners[0] = centre + up + right;
        corners[1] = centre + up - right;
        corners[2] = centre - up - right;
        corners[3] = centre - up + right;
        return;
    }
    if (tag.mode == 2) {
        const float width = (p[3] - p[0]).length();
        const float length = (p[1] - p[0]).length();
        const dvVector centre = (p[0] + p[2]) * 0.5f;
        dvMatrix toTree;
        toTree.inverse(M);
        const dvVector eye = toTree.getTranslation();
        const dvVector axis = (p[1] - p[0]).cross(p[3] - p[0]);
        const dvVector across = tag_scaled(axis.cross(centre - eye), length / 2.0f);
        const dvVector along = tag_scaled(axis, width / 2.0f);
        corners[0] = centre - along - across;
        corners[1] = centre - along + across;
        corners[2] = centre + along + across;
        corners[3] = centre + along - across;
        return;
    }
    corners[0] = p[2];
    corners[1] = p[3];
    corners[2] = p[0];
    corners[3] = p[1];
}

void tag_quad_uv(const ModelTag& tag, float uv[8])
{
    float size = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
    if (tag.frameSource == tag_source_picture && tag.kind == TAG_ANIMATE) {
        size = 0.25f;
        u = static_cast<float>(tag.currentFrame & 3) * 0.25f;
        v = static_cast<float>(tag.currentFrame >> 2 & 3) * 0.25f;
    }
    const float corners[8] = {u, v, u + size, v, u + size, v + size, u, v + size};
    for (int i = 0; i < 8; ++i)
        uv[i] = corners[i];
}

void dvModel::drawTags()
{
    // Most nodes carry no tag: they skip the state saves.
    if (tags == nullptr)
        return;
    renderer->pushState(RS_LIGHTING, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    for (const int kept : {RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND, RS_ZWRITEENABLE})
        renderer->pushState(kept, -1);
    dvMatrix world;
    dvMatrix view;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    const dvMatrix worldView = view * world;
    for (ModelTag* tag = tags; tag != nullptr; tag = tag->next) {
        if (tag->kind == TAG_ANIMATE || tag->kind == TAG_SINGLEFRAME) {
            if (tag->fixedFrame == -1)
                tag->currentFrame = tag_running_frame(frame_state_bits, tag->firstFrame, tag->frameLimit);
            drawTagPicture(*tag, worldView);
        } else if (tag->kind == TAG_CONTRAIL) {
            queueTagEffect(*tag, worldView);
        }
    }
    for (const int state : {RS_LIGHTING, RS_CULLMODE, RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND, RS_ZWRITEENABLE})
        renderer->popState(state);
}

void dvModel::drawTagPicture(ModelTag& tag, const dvMatrix& M)
{
    if (tag.effect != nullptr) {
        tag_place_effect(*tag.effect, M);
        return;
    }
    if (tag.frameSource == tag_source_unresolved)
        tag.frameSource = tag_resolve_source(tag);
    const int texture = tag_texture(tag);
    if (texture < 0 || tag.frameSource < 0) {
        tag_cut_range(tag);
        return;
    }
    renderer->setTexture(texture, 0);
    dvVector corners[4];
    tag_quad_corners(tag, M, corners);
    float uv[8];
    tag_quad_uv(tag, uv);
    QuadRecord quad;
    renderer->getWorldMatrix(quad.world);
    quad.texture = texture;
    // '$' pictures are opaque and hide what lies behind them; the others glow.
    quad.alphaBlend = tag.dollarFlag == 0;
    quad.depthWrite = tag.dollarFlag != 0;
    quad.corners = corners;
    quad.uv = uv;
    renderer->queueQuad(quad);
}

// A trail samples its tag through the node's world matrix, which the draw has set: its points
// are kept in world space, so the view is left out.
void dvModel::queueTagEffect(ModelTag& tag, const dvMatrix& /*M*/)
{
    if (tag.effect != nullptr && !tag_effect_drawn_now(*tag.effect))
        tag.effect->captureTransform();
}
