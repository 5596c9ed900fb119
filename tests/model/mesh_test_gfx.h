// A renderer without a device for the mesh and model-file tests: it records the textures loaded
// and keeps the vertex and index buffers in memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/engine_log.h"
#include "render/gfx.h"

namespace mesh_test {

// What one createVertexBuffer() call asked for, with zeroed memory of count times stride bytes in
// place of a device buffer.
struct BufferMade {
    int count;
    int vertexType;
    uint32_t usage;
    int stride;
    std::vector<uint8_t> bytes;
};

struct TextureLoad {
    std::string name;
    uint32_t flags;
};

// Every number handed out is a position in one of the vectors below. Releases are recorded or
// counted but erase nothing, so numbers stay valid and tests can look at a buffer after its
// release.
class MeshTestGfx : public Gfx {
public:
    int createDevice(void*, platform::WindowHandle) override { return 1; }
    void releaseDevice() override {}
    const char* deviceDescription() const override { return "mesh test"; }
    const char* lastError() const override { return ""; }
    void queueRenderItem(int, const dvMatrix&, const dvMatrix&, QueuedDrawable*) override {}
    void waitForModel(const char*) override {}
    void clear(uint32_t) override {}

    int loadTexture(const char* file, int, uint32_t flags, int, int) override
    {
        loads.push_back({file, flags});
        // The new entry's position, so the first load is texture 0. The file is not looked for,
        // and a load cannot fail.
        return static_cast<int>(loads.size()) - 1;
    }
    void releaseTexture(int texture) override { released.push_back(texture); }

    int createVertexBuffer(int count, int type, uint32_t usage, int stride) override
    {
        vertexBuffers.push_back({count, type, usage, stride, std::vector<uint8_t>(size_t(count) * size_t(stride))});
        return static_cast<int>(vertexBuffers.size()) - 1;
    }
    // The requested range is ignored and the start of the buffer returned. The number must be one
    // that createVertexBuffer() gave out, as it is not checked.
    void* lockVertexBuffer(int buffer, int, int, uint32_t, bool) override { return vertexBuffers[buffer].bytes.data(); }
    // Returns the running total of releases, not a count left on this buffer.
    int releaseVertexBuffer(int) override { return ++vertexReleases; }
    int createIndexBuffer(int count) override
    {
        indexBuffers.push_back(std::vector<uint16_t>(static_cast<size_t>(count)));
        return static_cast<int>(indexBuffers.size()) - 1;
    }
    void* lockIndexBuffer(int buffer, int, int) override { return indexBuffers[buffer].data(); }
    int releaseIndexBuffer(int) override { return ++indexReleases; }

    std::vector<TextureLoad> loads;
    std::vector<int> released;
    std::vector<BufferMade> vertexBuffers;
    std::vector<std::vector<uint16_t>> indexBuffers;
    int vertexReleases = 0;
    int indexReleases = 0;
};

// A renderer that keeps a stack of world matrices, as model drawing reads and writes them.
class WorldStackGfx : public MeshTestGfx {
public:
    // Duplicates the top, so that later multiplications change the copy and popWorld() brings the
    // old matrix back.
    void pushWorld() override { worlds.push_back(worlds.back()); }
    void popWorld() override { worlds.pop_back(); }
    // The new matrix goes on the right of the current top.
    void multiplyWorld(const dvMatrix& m) override { worlds.back() = worlds.back() * m; }
    void getWorldMatrix(dvMatrix& out) const override { out = worlds.back(); }

    // Starts with one matrix and must never run empty, since the functions above read back(); each
    // pop needs an earlier push.
    std::vector<dvMatrix> worlds{dvMatrix()};
};

// Installs the renderer for a test's scope.
class ScopedMeshRenderer {
public:
    // The old pointer is saved in the initialiser list, before the body overwrites it, so nested
    // scopes unwind correctly. The Gfx is not owned and must outlive this object.
    explicit ScopedMeshRenderer(Gfx* gfx) : previous_(renderer) { renderer = gfx; }
    ~ScopedMeshRenderer() { renderer = previous_; }
    ScopedMeshRenderer(const ScopedMeshRenderer&) = delete;
    ScopedMeshRenderer& operator=(const ScopedMeshRenderer&) = delete;

private:
    Gfx* previous_;
};

// The engine log's lines while it lives.
class MeshLogLines {
public:
    MeshLogLines()
    {
        // A lambda without captures serves as a plain callback, and the object reaches it through
        // self. The log keeps this address, hence no copying.
        engine_log.attach([](void* self, const char* line) { static_cast<MeshLogLines*>(self)->lines.push_back(line); },
            this);
    }
    // Detaches before the lines vector is destroyed, so no late line is written to a dead object.
    ~MeshLogLines() { engine_log.detach(); }
    MeshLogLines(const MeshLogLines&) = delete;
    MeshLogLines& operator=(const MeshLogLines&) = delete;

    // Looks within single lines; text spread over two lines is not found.
    bool contains(const std::string& part) const
    {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace mesh_test
