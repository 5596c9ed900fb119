/*
 * Moves the depth index over a vector that keeps its size, so a refused call changes nothing.
 */
#include "render/matrix_stack.h"

#include "render/engine_log.h"

MatrixStack::MatrixStack(int capacity, uint32_t transform, const char* overflowMessage,
    const char* underflowMessage, const char* leftOverMessage)
    : entries(capacity), transform_(transform), overflowMessage_(overflowMessage),
      underflowMessage_(underflowMessage), leftOverMessage_(leftOverMessage)
{
}

bool MatrixStack::push()
{
    // With capacity 4 the depth runs from 0 to 3: three pushes succeed and the fourth is refused.
    if (depth_ + 1 >= static_cast<int>(entries.size())) {
        engine_log.write(overflowMessage_);
        return false;
    }
    entries[depth_ + 1] = entries[depth_];
    ++depth_;
    return true;
}

bool MatrixStack::pop()
{
    if (depth_ == 0) {
        engine_log.write(underflowMessage_);
        return false;
    }
    --depth_;
    return true;
}
