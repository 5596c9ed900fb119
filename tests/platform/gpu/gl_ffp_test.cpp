/*
 * Checks how ffp_generated_part cuts a fixed-function setup down to what the generated shader
 * stages depend on, for use as a program key. Sources made from the cut setup must equal those
 * made from the whole one, and fields that no generated stage reads must come out zero. The two
 * checks pull against each other: keeping too little changes the text, keeping too much fails the
 * zero checks.
 */
#include "platform/gpu/gl_ffp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform::gpu {
namespace {

// Setups that between them set every field the generators read.
FfpSetup lit_fogged_setup()
{
    FfpSetup s{};
    s.normal = s.diffuse = s.specular = 1;
    s.texcoord_sets = 2;
    s.lighting = s.localviewer = s.normalize_normals = s.specular_enable = 1;
    s.diffuse_source = 1;
    s.specular_source = 2;
    s.light_type = {light_directional, light_point, light_spot};
    s.fog = fog_vertex;
    s.fog_mode = fog_exp2;
    s.range_fog = 1;
    s.alpha_func = cmp_greater;
    s.stage_count = 2;
    s.stages[0] = {top_modulate, ta_current, ta_texture, ta_diffuse, top_selectarg1, ta_current, ta_texture,
        ta_diffuse, ta_current, 1, static_cast<uint8_t>(TextureKind::flat), 0};
    s.stages[1] = {top_add, ta_current, ta_current, ta_specular, top_disable, ta_current, ta_current, ta_current,
        ta_temp, 0, static_cast<uint8_t>(TextureKind::cube), 0};
    return s;
}

FfpSetup screen_points_setup()
{
    // Takes the branches the lit setup leaves out: positions with rhw, table fog with a linear
    // mode, and scaled point sprites.
    FfpSetup s{};
    s.rhw = s.diffuse = 1;
    s.fog = fog_table;
    s.fog_mode = fog_linear;
    s.w_fog = 1;
    s.points = s.point_sprite = s.point_scale = 1;
    s.stage_count = 1;
    s.stages[0] = {top_selectarg1, ta_current, ta_texture, ta_current, top_selectarg1, ta_current, ta_texture,
        ta_current, ta_current, 0, static_cast<uint8_t>(TextureKind::flat), 0};
    return s;
}

// The key keeps whatever a generated stage's text is made from, so that one key is never one
// program for two texts.
TEST(GlFfpTest, TheGeneratedPartMakesTheSameStagesAsTheWholeSetup)
{
    for (const FfpSetup& setup : {lit_fogged_setup(), screen_points_setup()}) {
        // Goes through all four choices of generated stages. With neither generated there is no
        // text to compare; the next test covers that case.
        for (const bool vertex : {false, true}) {
            for (const bool pixel : {false, true}) {
                const FfpSetup part = ffp_generated_part(setup, vertex, pixel);
                if (vertex) {
                    EXPECT_EQ(ffp_vertex_source(part), ffp_vertex_source(setup)) << pixel;
                }
                if (pixel) {
                    EXPECT_EQ(ffp_pixel_source(part), ffp_pixel_source(setup)) << vertex;
                }
            }
        }
    }
}

TEST(GlFfpTest, WhatNoGeneratedStageReadsIsLeftOutOfTheKey)
{
    const FfpSetup setup = lit_fogged_setup();
    const FfpSetup none = ffp_generated_part(setup, false, false);
    const FfpSetup zero{};
    // Compares raw bytes, so a field left over anywhere in the structure fails, not just those
    // named below.
    EXPECT_EQ(std::memcmp(&none, &zero, sizeof none), 0);
    const FfpSetup vertex_only = ffp_generated_part(setup, true, false);
    // Alpha test and texture stages matter to the pixel text alone, while lighting, light types
    // and texture coordinate sets matter to the vertex text alone.
    EXPECT_EQ(vertex_only.alpha_func, 0);
    EXPECT_EQ(vertex_only.stage_count, 0);
    const FfpSetup pixel_only = ffp_generated_part(setup, false, true);
    EXPECT_EQ(pixel_only.lighting, 0);
    EXPECT_EQ(pixel_only.light_type[0], 0);
    EXPECT_EQ(pixel_only.texcoord_sets, 0);
}

}  // namespace
}  // namespace platform::gpu
