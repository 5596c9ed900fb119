// The frame cycle, the eight views, the matrix stacks and rendering into a texture.
#include <cmath>

#include "platform/sys/timer.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"

namespace gpu = platform::gpu;

// Drives a frame from beginScene to flip and keeps the transforms and render target that drawing
// uses. Scene calls nest through sceneLevel, and only the outermost pair opens and closes the
// device scene. flip closes an open scene, presents, deals with a lost device and opens the scene
// again without changing the level. Views store their projection and a draw queue, and selecting
// one loads that projection into the projection stack. The matrix stacks hold the engine's copy of
// the transforms and work without a device. A non-null savedRenderTarget marks that drawing goes
// to a texture.
uint32_t gfx_frame_time = 0;

namespace {

constexpr float cull_degrees_to_radians = 0.01745329f;
constexpr float projection_degrees_to_radians = 0.017453292f;

// Copies element by element without transposing, so both matrix types must use the same row and
// column order.
gpu::Matrix to_device(const dvMatrix& m)
{
    gpu::Matrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m.m[r][c];
    }
    return out;
}

// Compares only the caller's settings, not the queue or the derived matrix and cull values. Floats
// must match exactly.
bool same_view_settings(const GfxView& a, const GfxView& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.ortho == b.ortho &&
           a.fov == b.fov && a.nearClip == b.nearClip && a.farClip == b.farClip;
}

}  // namespace

void GfxD3D::beginScene()
{
    if (device != nullptr) {
        // The last flip found the device still busy, so that frame is presented now, before a new
        // scene starts drawing over it.
        if (presentStillDrawing) {
            device->present();
            presentStillDrawing = false;
        }
        if (sceneLevel == 0) {
            // Between frames the atlases are not being drawn from.
            for (const auto& [id, font] : fonts)
                font->keepDrawnStrings();
            device->begin_scene();
        }
    }
    // Counted even without a device, so that begin and end calls stay balanced.
    ++sceneLevel;
}

void GfxD3D::endScene()
{
    // An end without a begin is dropped, which keeps the level from going negative and upsetting
    // the next pair.
    if (sceneLevel < 1) {
        sceneLevel = 0;
        return;
    }
    --sceneLevel;
    if (sceneLevel != 0 || device == nullptr)
        return;
    // Pending text has to be drawn while the device scene is still open.
    flushText();
    const gpu::Result result = device->end_scene();
    if (gpu::failed(result))
        setLastError(result);
}

void GfxD3D::clear(uint32_t flags)
{
    if (device == nullptr)
        return;
    // While drawing to a texture the whole target is cleared. Otherwise only the current view's
    // rectangle is, so other views keep their pixels.
    if (savedRenderTarget != nullptr) {
        device->clear(0, nullptr, flags, clearColour, clearDepth, clearStencil);
        return;
    }
    const GfxView& v = views[currentView];
    // The rectangle holds edges, not a size: x 100 with width 200 gives left 100 and right 300.
    const gpu::Rect rect{v.x, v.y, v.x + v.width, v.y + v.height};
    device->clear(1, &rect, flags, clearColour, clearDepth, clearStencil);
}

void GfxD3D::flip(int texture, int x, int y)
{
    if (device == nullptr)
        return;
    // A texture that served as the target is copied to the real back buffer for presenting, then
    // made the target again so that drawing can go on into it.
    if (texture >= 0) {
        restoreRenderTarget();
        device->clear(0, nullptr, gpu::clear_target, 0, 0.0f, 0);
        blit(texture, x, y, 0, 0, -1, -1, 0, 1.0f);
        setRenderTargetTexture(texture, true);
    }
    if (sceneLevel != 0) {
        engine_log.writeInt("Begin/End block opened at Flip call. level: ", sceneLevel);
        const gpu::Result result = device->end_scene();
        if (gpu::failed(result))
            setLastError(result);
    }
    const uint32_t now = platform::system_time_ms();
    // Milliseconds to seconds: 5000 to 5016 gives 0.016. The unsigned difference stays right when
    // the clock wraps.
    frameTime = static_cast<float>(now - gfx_frame_time) * 0.001f;
    gfx_frame_time = now;
    // Streamed textures within the frame's time budget, so a burst of finished loads does not
    // stall one frame.
    takeLoadedTextures();
    // The idle sweep runs at most once a second, however high the frame rate.
    if (now - lastSweepTime >= 1000) {
        evictIdleTextures();
        lastSweepTime = now;
    }
    // A successful reset opens the device scene again itself.
    bool sceneReopened = false;
    const gpu::Result level = device->test_cooperative_level();
    if (level == gpu::ok) {
        // A busy device is not waited for here; beginScene presents again.
        presentStillDrawing = device->present() == gpu::err_was_still_drawing;
    } else if (level == gpu::err_device_lost) {
        deviceLost = true;
    } else if (level == gpu::err_device_not_reset) {
        deviceLost = false;
        // On success this gives up the saved references to the old target and depth surface before
        // the reset.
        restoreRenderTarget();
        sceneReopened = resetDevice(nullptr) && sceneLevel > 0;
        setRenderTargetTexture(texture, false);
    }
    if (sceneLevel != 0 && !sceneReopened)
        device->begin_scene();
}

void GfxD3D::selectView(int view)
{
    if (view < 0 || view >= gfx_view_count)
        return;
    // The view's projection was computed by setViewParams, so changing views only loads it.
    currentView = view;
    applyViewport();
    setProjectionMatrix(views[view].projection);
}

void GfxD3D::setViewParams(int view, const GfxView& params)
{
    if (view < 0 || view >= gfx_view_count)
        return;
    GfxView& v = views[view];
    // Unchanged settings return early, which also leaves the queued items in place.
    if (same_view_settings(v, params))
        return;
    // Copied field by field so that the queue, projection and cull values in params do not
    // overwrite the view's own.
    v.x = params.x;
    v.y = params.y;
    v.width = params.width;
    v.height = params.height;
    v.ortho = params.ortho;
    v.fov = params.fov;
    v.nearClip = params.nearClip;
    v.farClip = params.farClip;
    v.renderQueue.clear();
    v.xCull = 1.0f / std::tan(v.fov * cull_degrees_to_radians);
    // With fov 45 xCull is 1, and an 800 by 600 view then gives yCull 1.333. The height must not
    // be zero.
    v.yCull = static_cast<float>(v.width) * v.xCull / static_cast<float>(v.height);
    // For an orthographic view fov is the visible width, not an angle. Both calls build the matrix
    // on top of the projection stack and send it to the device, so the current projection is
    // replaced whichever view is selected.
    if (v.ortho != 0)
        setOrtho(v.fov, v.nearClip, v.farClip);
    else
        setPerspective(v.fov, v.nearClip, v.farClip);
    getProjectionMatrix(v.projection);
}

// Items queued while the queue is drawn stay for the next time.
void GfxD3D::drawViewQueue(int view)
{
    if (view < 0 || view >= gfx_view_count)
        return;
    std::vector<RenderQueueItem>& queue = views[view].renderQueue;
    // Drawing may append items but must not remove any: the loop and the final erase both rely on
    // the first count entries staying.
    const size_t count = queue.size();
    pushWorld();
    pushView();
    for (size_t i = 0; i < count; ++i) {
        // Copied, because an append during drawQueued can reallocate the vector and leave a
        // reference dangling.
        const RenderQueueItem item = queue[i];
        // The key holds the object's address, so the object must live until its queue is drawn.
        auto* const object = reinterpret_cast<QueuedDrawable*>(item.key);
        if (object == nullptr)
            continue;
        setViewMatrix(item.viewMatrix);
        setWorldMatrix(item.worldMatrix);
        // The flag is zero only during the object's own draw and then gets its old value back.
        const uint8_t flag = object->queuedDrawFlag;
        object->queuedDrawFlag = 0;
        object->drawQueued();
        object->queuedDrawFlag = flag;
    }
    popWorld();
    popView();
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
}

void GfxD3D::setPerspective(float fovDegrees, float nearClip, float farClip)
{
    // Half the vertical angle is used: fov 90 gives yScale 1, and an 800 by 600 screen then gives
    // 0.75 for x. The aspect comes from the renderer's size, not the view's.
    const float yScale = 1.0f / std::tan(fovDegrees * projection_degrees_to_radians / 2.0f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    dvMatrix m;
    m.m[0][0] = yScale / aspect;
    m.m[1][1] = yScale;
    // Depth runs from 0 at nearClip to 1 at farClip after the divide by w, which is z here. With 1
    // and 101 the terms are 1.01 and -1.01, so z 101 gives 101 / 101. The two distances must
    // differ.
    m.m[2][2] = farClip / (farClip - nearClip);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -nearClip * farClip / (farClip - nearClip);
    m.m[3][3] = 0.0f;
    setProjectionMatrix(m);
}

void GfxD3D::setOrtho(float viewWidth, float nearClip, float farClip)
{
    // The height follows the screen's shape: width 8 at 800 by 600 gives height 6.
    const float viewHeight = viewWidth / (static_cast<float>(width) / static_cast<float>(height));
    dvMatrix m;
    m.m[0][0] = 2.0f / viewWidth;
    m.m[1][1] = 2.0f / viewHeight;
    m.m[2][2] = 1.0f / (nearClip - farClip);
    m.m[3][2] = nearClip / (nearClip - farClip);
    setProjectionMatrix(m);
}

void GfxD3D::sendTransform(const MatrixStack& stack)
{
    if (device == nullptr)
        return;
    const gpu::Matrix m = to_device(stack.top());
    device->set_transform(stack.transform(), &m);
}

dvMatrix GfxD3D::projectionMatrix() const
{
    return projectionStack.top();
}

void GfxD3D::getProjectionMatrix(dvMatrix& out) const
{
    out = projectionStack.top();
}

void GfxD3D::loadProjectionMatrix(const dvMatrix& m)
{
    setProjectionMatrix(m);
}

void GfxD3D::setProjectionMatrix(const dvMatrix& m)
{
    projectionStack.top() = m;
    sendTransform(projectionStack);
}

void GfxD3D::identityProjection()
{
    projectionStack.top().identity();
    sendTransform(projectionStack);
}

void GfxD3D::pushProjection()
{
    projectionStack.push();
}

void GfxD3D::popProjection()
{
    // A pop must resend the uncovered matrix, as the device still has the one set above it.
    if (projectionStack.pop())
        sendTransform(projectionStack);
}

void GfxD3D::identityWorld()
{
    worldStack.top().identity();
    sendTransform(worldStack);
}

// The device's world transform follows at the next set, identity or pop.
void GfxD3D::multiplyWorld(const dvMatrix& m)
{
    worldStack.top() *= m;
}

void GfxD3D::pushWorld()
{
    worldStack.push();
}

void GfxD3D::popWorld()
{
    if (worldStack.pop())
        sendTransform(worldStack);
}

dvMatrix GfxD3D::worldMatrix() const
{
    return worldStack.top();
}

void GfxD3D::getWorldMatrix(dvMatrix& out) const
{
    out = worldStack.top();
}

void GfxD3D::loadWorldMatrix(const dvMatrix& m)
{
    setWorldMatrix(m);
}

void GfxD3D::setWorldMatrix(const dvMatrix& m)
{
    worldStack.top() = m;
    sendTransform(worldStack);
}

void GfxD3D::multiplyView(const dvMatrix& m)
{
    // Unlike multiplyWorld, this reaches the device at once, as a factor for it to multiply into
    // its own view transform.
    viewStack.top() *= m;
    if (device == nullptr)
        return;
    const gpu::Matrix factor = to_device(m);
    device->multiply_transform(gpu::ts_view, &factor);
}

dvMatrix GfxD3D::viewMatrix() const
{
    return viewStack.top();
}

void GfxD3D::getViewMatrix(dvMatrix& out) const
{
    out = viewStack.top();
}

void GfxD3D::loadViewMatrix(const dvMatrix& m)
{
    setViewMatrix(m);
}

void GfxD3D::setViewMatrix(const dvMatrix& m)
{
    viewStack.top() = m;
    sendTransform(viewStack);
}

void GfxD3D::identityView()
{
    viewStack.top().identity();
    sendTransform(viewStack);
}

void GfxD3D::pushView()
{
    viewStack.push();
}

void GfxD3D::popView()
{
    if (viewStack.pop())
        sendTransform(viewStack);
}

bool GfxD3D::setRenderTargetTexture(int texture, bool useTextureSize)
{
    const TextureEntry* const entry = entryAt(texture);
    if (entry == nullptr || entry->object == nullptr || device == nullptr)
        return false;
    // Only the first redirection saves the target, depth surface and viewport. Going from one
    // texture straight to another keeps them, so a restore still leads back to the original.
    if (savedRenderTarget == nullptr) {
        savedViewport = deviceViewport;
        gpu::Result result = device->get_render_target(0, &savedRenderTarget);
        if (!gpu::failed(result))
            result = device->get_depth_stencil_surface(&savedDepthStencil);
        if (gpu::failed(result)) {
            setLastError(result);
            // The target may have been fetched before the depth surface failed, so its reference
            // is given back.
            if (savedRenderTarget != nullptr)
                savedRenderTarget->release();
            savedRenderTarget = nullptr;
            savedDepthStencil = nullptr;
            return false;
        }
    }
    gpu::Viewport viewport = deviceViewport;
    if (useTextureSize) {
        viewport.width = static_cast<uint32_t>(entry->width);
        viewport.height = static_cast<uint32_t>(entry->height);
    }
    gpu::Surface* level0 = nullptr;
    gpu::Surface* target = nullptr;
    // The flag decides what object really is: a texture, whose top level is the target, or a
    // surface used directly.
    if ((entry->flags & TEX_RENDER_TARGET) != 0) {
        static_cast<gpu::Texture*>(entry->object)->surface_level(0, &level0);
        target = level0;
    } else {
        target = static_cast<gpu::Surface*>(entry->object);
    }
    gpu::Result result = device->set_render_target(0, target);
    if (!gpu::failed(result))
        result = device->set_depth_stencil_surface(ShaderMgr::instance()->depthStencilSurface());
    // Fetching the level added a reference, which must be dropped on success and failure alike.
    if (level0 != nullptr)
        level0->release();
    if (gpu::failed(result)) {
        // Restoring comes first because it may record an error of its own; the original failure is
        // then the one kept.
        restoreRenderTarget();
        setLastError(result);
        return false;
    }
    // Set after the target, since Direct3D 9 resets the viewport when the render target changes.
    deviceViewport = viewport;
    device->set_viewport(&deviceViewport);
    return true;
}

bool GfxD3D::restoreRenderTarget()
{
    if (savedRenderTarget == nullptr || device == nullptr)
        return false;
    const gpu::Result result = device->set_render_target(0, savedRenderTarget);
    if (savedDepthStencil != nullptr)
        device->set_depth_stencil_surface(savedDepthStencil);
    // On failure the saved surfaces are kept, so a later call can try again.
    if (gpu::failed(result)) {
        setLastError(result);
        return false;
    }
    savedRenderTarget->release();
    savedRenderTarget = nullptr;
    if (savedDepthStencil != nullptr)
        savedDepthStencil->release();
    savedDepthStencil = nullptr;
    deviceViewport = savedViewport;
    device->set_viewport(&deviceViewport);
    return true;
}
