// A device reset makes every shader program again from its file; what the device compiled for it
// the first time serves again.
#include <gtest/gtest.h>

#include "platform/gpu/gl_device.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"
#include "support/gl_renderer.h"

namespace {

using ShaderProgramResetTest = test_support::GlRendererTest;

TEST_F(ShaderProgramResetTest, AnEffectMadeAgainAfterAResetCompilesNothing)
{
    const auto* const device = dynamic_cast<platform::gpu::GlDevice*>(gfx->device);
    ASSERT_NE(device, nullptr);
    const ShaderProgram program("blit.fx");
    ASSERT_NE(program.effect(), nullptr);
    const size_t compiled = device->compiled_stage_count();
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    EXPECT_NE(program.effect(), nullptr) << "made again after the reset";
    EXPECT_EQ(device->compiled_stage_count(), compiled);
}

}  // namespace
