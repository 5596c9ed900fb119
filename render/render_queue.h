// Items of the model render queues: what to draw and the matrices it was queued with.
#pragma once

#include <cstdint>

#include "core/dv_math.h"

struct ShaderTransforms;

// TODO(stand-in): the model code's drawable objects derive from this; the model subsystem gives
// them their draw and the flag byte that a view queue clears while it draws them.
class QueuedDrawable
{
public:
    virtual ~QueuedDrawable() = default;
    virtual void drawQueued() = 0;

    uint8_t queuedDrawFlag = 0;
};

// TODO(stand-in): the shader manager's queue sorts and lights these; only the view queues of the
// renderer use them so far.
struct RenderQueueItem
{
    void* key = nullptr;  // a QueuedDrawable for a view queue
    dvMatrix viewMatrix;
    dvMatrix worldMatrix;
    uint8_t lit = 0;
    uint8_t continued = 0;
    ShaderTransforms* transforms = nullptr;
};
