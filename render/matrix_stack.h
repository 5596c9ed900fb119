// A fixed-capacity stack of matrices whose top drives one device transform.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dv_math.h"

class MatrixStack
{
public:
    // Entry 0 is the identity; the messages go to the engine log on a refused push or pop.
    MatrixStack(int capacity, uint32_t transform, const char* overflowMessage, const char* underflowMessage,
        const char* leftOverMessage);

    dvMatrix& top() { return entries[depth_]; }
    const dvMatrix& top() const { return entries[depth_]; }
    int depth() const { return depth_; }
    uint32_t transform() const { return transform_; }
    const char* leftOverMessage() const { return leftOverMessage_; }

    // Copies the top into the next entry; a full stack logs its overflow line and stays as it is.
    bool push();
    // Drops the top; at depth 0 logs the underflow line and stays as it is.
    bool pop();

private:
    std::vector<dvMatrix> entries;
    int depth_ = 0;
    uint32_t transform_;
    const char* overflowMessage_;
    const char* underflowMessage_;
    const char* leftOverMessage_;
};
