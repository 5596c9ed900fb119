// A graphics system of adapters described by the test, whose devices are recording devices, and
// a renderer made on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_layer.h"
#include "platform/gpu/device_state.h"
#include "platform/gpu/recording_device.h"
#include "render/d3d_enumeration.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "support/allocation_watch.h"
#include "support/batch_reset.h"
#include "support/temp_dir.h"

namespace render_test {

namespace gpu = platform::gpu;

struct FakeAdapter {
    std::string description = "Test Adapter";
    gpu::DisplayMode desktop{1024, 768, 60, gpu::fmt_x8r8g8b8};
    std::vector<gpu::DisplayMode> modes;
    uint32_t devCaps = gpu::devcaps_hwtransformandlight;
    bool deviceTypeOk = true;
    std::set<uint32_t> depthFormats{gpu::fmt_d16, gpu::fmt_d24s8, gpu::fmt_d32};
};

class FakeSystem : public gpu::System {
public:
    std::vector<FakeAdapter> adapters;
    std::set<uint32_t> multisampleTypes{gpu::multisample_none, 2, 4};
    // Formats that can be drawn into but not blended onto.
    std::set<uint32_t> unblendable;
    int createFailures = 0;  // the first this many create_device calls fail
    std::vector<std::string> calls;

    ~FakeSystem() override = default;

    uint32_t adapter_count() const override { return static_cast<uint32_t>(adapters.size()); }
    gpu::Result adapter_identifier(uint32_t adapter, uint32_t, gpu::AdapterIdentifier* out) const override
    {
        *out = {};
        std::strncpy(out->description, adapters[adapter].description.c_str(), sizeof out->description - 1);
        return gpu::ok;
    }
    uint32_t adapter_mode_count(uint32_t adapter, uint32_t) const override
    {
        return static_cast<uint32_t>(adapters[adapter].modes.size());
    }
    gpu::Result enum_adapter_modes(uint32_t adapter, uint32_t, uint32_t mode, gpu::DisplayMode* out) const override
    {
        *out = adapters[adapter].modes[mode];
        return gpu::ok;
    }
    gpu::Result adapter_display_mode(uint32_t adapter, gpu::DisplayMode* mode) const override
    {
        *mode = adapters[adapter].desktop;
        return gpu::ok;
    }
    gpu::Result check_device_type(uint32_t adapter, uint32_t, uint32_t, uint32_t, bool) const override
    {
        return adapters[adapter].deviceTypeOk ? gpu::ok : gpu::err_not_available;
    }
    gpu::Result check_device_format(uint32_t adapter, uint32_t, uint32_t, uint32_t usage, uint32_t,
        uint32_t format) const override
    {
        if (usage == gpu::usage_depthstencil)
            return adapters[adapter].depthFormats.count(format) != 0 ? gpu::ok : gpu::err_not_available;
        if ((usage & gpu::usage_query_postpixelshader_blending) != 0 && unblendable.count(format) != 0)
            return gpu::err_not_available;
        return format == gpu::fmt_dxt4 ? gpu::err_not_available : gpu::ok;
    }
    gpu::Result check_depth_stencil_match(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) const override
    {
        return gpu::ok;
    }
    gpu::Result check_device_multisample_type(uint32_t, uint32_t, uint32_t, bool, uint32_t type,
        uint32_t*) const override
    {
        return multisampleTypes.count(type) != 0 ? gpu::ok : gpu::err_not_available;
    }
    gpu::Result device_caps(uint32_t adapter, uint32_t, gpu::Caps* caps) const override
    {
        *caps = gpu::standard_caps();
        caps->dev_caps = adapters[adapter].devCaps;
        return gpu::ok;
    }
    gpu::Result create_device(uint32_t adapter, uint32_t type, uint32_t behaviour, gpu::PresentParameters* params,
        gpu::Device** device) override
    {
        calls.push_back("create_device " + std::to_string(adapter) + " " + std::to_string(type) + " " +
                        std::to_string(behaviour) + " " + std::to_string(params->windowed));
        if (createFailures > 0) {
            --createFailures;
            return gpu::err_not_available;
        }
        *device = gpu::RecordingDevice::create(params->back_buffer_width, params->back_buffer_height);
        return gpu::ok;
    }
};

// Modes as a display offers them, at two refresh rates each.
inline std::vector<gpu::DisplayMode> standard_modes()
{
    std::vector<gpu::DisplayMode> modes;
    for (const auto& [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}}) {
        modes.push_back({w, h, 60, gpu::fmt_x8r8g8b8});
        modes.push_back({w, h, 75, gpu::fmt_x8r8g8b8});
    }
    return modes;
}

// Collects the engine log's lines while it lives.
class LogWatch {
public:
    LogWatch() { engine_log.attach(&LogWatch::take, this); }
    ~LogWatch() { engine_log.detach(); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    std::vector<std::string> lines;
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

private:
    static void take(void* context, const char* line) { static_cast<LogWatch*>(context)->lines.emplace_back(line); }
};

// The enumeration runs over the fake system; the renderer is made full screen at the given size
// so that no window is needed.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeAdapter adapter;
        adapter.modes = standard_modes();
        system.adapters.push_back(adapter);
    }

    void TearDown() override
    {
        gfx.reset();
        d3d_adapters.clear();
        display_modes.clear();
        direct3d = nullptr;
        hdr_disabled = 0;
    }

    void enumerate()
    {
        direct3d = &system;
        ASSERT_TRUE(enumerate_d3d_devices());
    }

    void createRenderer(int width = 1024, int height = 768)
    {
        test_support::reset_2d_batches();
        enumerate();
        gfx = std::make_unique<GfxD3D>();
        gfx->setDisplayMode(false, width, height, 32, 2, 0);
        ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
        recorder()->clear_calls();
    }

    gpu::RecordingDevice* recorder() const { return static_cast<gpu::RecordingDevice*>(gfx->device); }
    std::vector<std::string> calls(const char* name) const { return recorder()->calls_named(name); }
    const std::vector<std::string>& allCalls() const { return recorder()->calls(); }
    // The allocations of the draw's second run, with the recorder's growing call list off. The
    // recorder's list of buffer locks grows with every lock of the device's life: emptied before
    // each run, the second run finds the room the first one made, whatever ran before.
    template <class Draw>
    long warmAllocations(Draw draw) const
    {
        recorder()->set_recording(false);
        recorder()->clear_vertex_locks();
        draw();
        recorder()->clear_vertex_locks();
        const long before = test_support::allocations_on_this_thread();
        draw();
        const long made = test_support::allocations_on_this_thread() - before;
        recorder()->set_recording(true);
        return made;
    }
    // Position of the first recorded line that starts with the text; -1 when none.
    int indexOf(const std::string& start) const
    {
        const std::vector<std::string>& all = allCalls();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].rfind(start, 0) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    FakeSystem system;
    std::unique_ptr<GfxD3D> gfx;
};

// A renderer test in a fresh folder of data files: `startFiles` writes the files given (name
// below the folder, content) and starts the file layer there. The global renderer is set while
// the device is made, since what the device loads at creation reads it.
class DataRendererTest : public RendererTest {
protected:
    struct DataFile {
        const char* name;
        std::string_view text;
    };
    void startFiles(std::initializer_list<DataFile> files = {})
    {
        for (const DataFile& file : files)
            data.write(file.name, file.text);
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        ASSERT_TRUE(fsmgr_init());
    }
    // A device as the main menu has it: the scene's programs are not loaded yet.
    void startMenuRenderer()
    {
        test_support::reset_2d_batches();
        enumerate();
        gfx = std::make_unique<GfxD3D>();
        renderer = gfx.get();
        gfx->setDisplayMode(false, 1024, 768, 32, 2, 0);
        ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
        recorder()->clear_calls();
    }
    // A device as the game has it once it has left the main menu.
    void startRenderer()
    {
        startMenuRenderer();
        ShaderMgr::instance()->wantSceneEffects();
        recorder()->clear_calls();
    }
    void TearDown() override
    {
        renderer = nullptr;
        RendererTest::TearDown();
        fsmgr_shutdown();
        workingDir.reset();
    }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir;
};

}  // namespace render_test
