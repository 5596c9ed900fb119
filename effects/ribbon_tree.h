// A tree of points drawn as flat ribbons, one quad per segment from a node's parent to the node,
// lying in the x-y plane of the frame the tree is drawn in. Electric bolts and lightning are such
// trees. The tree keeps its own vertex buffer (rewritten every frame) and index buffer (written
// once); a buffer the device would not make is neither locked nor drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dv_math.h"

namespace platform::gpu {
class IndexBuffer;
class VertexBuffer;
}  // namespace platform::gpu

// Nodes are kept in the order they were made, which is the depth-first order of the tree when
// a branch is grown before its parent's next child.
struct RibbonNode {
    dvVector position;
    dvVector restPosition;  // where the node was made
    int parent = -1;        // index of the node above; -1 for the root
};

// How the segments look: colour, half the ribbon's width and the texture's v at each end.
struct RibbonLook {
    float halfWidth = 1.0f;
    uint32_t colour = 0xffffffffu;
    float childV = 0.0f;
    float parentV = 1.0f;
};

class RibbonTree {
public:
    // Without a cap a tree could grow past what 16-bit indices address; a full tree takes no
    // more nodes.
    static constexpr int max_nodes = 4000;

    RibbonTree() = default;
    RibbonTree(const RibbonTree&) = delete;
    RibbonTree& operator=(const RibbonTree&) = delete;
    ~RibbonTree();

    // Adds a node at `at` below `parent` (-1 for the root); returns its index, or -1 when full.
    int add(const dvVector& at, int parent);
    bool empty() const { return nodes.empty(); }
    bool full() const { return static_cast<int>(nodes.size()) >= max_nodes; }
    int segments() const { return nodes.empty() ? 0 : static_cast<int>(nodes.size()) - 1; }

    // Drops the nodes and both buffers.
    void clear();
    // The vertex buffer lives in the default pool and goes with a device reset; the managed
    // index buffer survives it.
    void releaseVertexBuffer();

    // Makes the buffers the first time, then writes every segment's quad; `vertexCount` stays 0
    // when there is nothing that can be drawn.
    void write(const RibbonLook& look);
    // The segments as indexed triangles; the caller has set the texture, states and world matrix.
    void draw() const;

    std::vector<RibbonNode> nodes;
    int vertexCount = 0;
    int indexCount = 0;
    platform::gpu::VertexBuffer* vertexBuffer = nullptr;
    platform::gpu::IndexBuffer* indexBuffer = nullptr;

private:
    bool makeBuffers();
};
