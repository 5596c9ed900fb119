// A renderer without a device that hands out texture handles and remembers what was loaded and
// released: enough for code that only loads and releases textures.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "render/gfx.h"

namespace test_support {

class TextureGfx : public Gfx {
public:
    int createDevice(void*, platform::WindowHandle) override { return 1; }
    void releaseDevice() override {}
    const char* deviceDescription() const override { return "textures only"; }
    const char* lastError() const override { return ""; }
    void queueRenderItem(int, const dvMatrix&, const dvMatrix&, QueuedDrawable*) override {}
    void waitForModel(const char*) override {}
    void clear(uint32_t) override {}

    int loadTexture(const char* file, int, uint32_t, int, int) override
    {
        loaded.emplace_back(file);
        return ++last_handle;
    }
    int createTexture(int, int, const char*, int, uint32_t) override { return ++last_handle; }
    void releaseTexture(int texture) override { released.push_back(texture); }

    bool wasLoaded(const std::string& file) const
    {
        return std::find(loaded.begin(), loaded.end(), file) != loaded.end();
    }

    std::vector<std::string> loaded;
    std::vector<int> released;
    int last_handle = 0;
};

}  // namespace test_support
