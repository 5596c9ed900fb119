// The 2-D batches of one vertex type share one vertex buffer and their draw states for the run;
// a test that makes a new device starts them afresh, or they would write into whatever buffer of
// the new device took the old handle.
#pragma once

#include "draw/g2d_batch.h"
#include "platform/gpu/device_types.h"

namespace test_support {

template <typename Batch>
void reset_batch_type()
{
    Batch::vertexBuffer = -1;
    Batch::srcBlend = blend_src_alpha;
    Batch::destBlend = blend_one;
    Batch::primitiveType = platform::gpu::pt_pointlist;
    Batch::pendingCount = 0;
    Batch::drawnCount = 0;
    Batch::locked = false;
    Batch::depthTest = false;
    Batch::writePointer = nullptr;
}

inline void reset_2d_batches()
{
    reset_batch_type<g2d_batch_t>();
    reset_batch_type<g2d_batch_tm>();
    reset_batch_type<g2d_batch_p>();
    reset_batch_type<g2d_batch_1>();
}

}  // namespace test_support
