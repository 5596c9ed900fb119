/*
 * Reads small shader sources through read_shader_entry and checks the body text, constant table
 * and error text that come back for one stage and entry name. The tables read this way then send
 * floats to a RecordingDevice, whose call log and register arrays show where each named constant
 * landed. One source with two vertex entries and a pixel entry serves most of the checks, so a
 * lookup has neighbours whose text and constants it must leave out.
 */
#include "platform/gpu/constant_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/gpu/recording_device.h"

namespace platform::gpu {
namespace {

// A @constant line gives a name, a first register and a register count: view_proj_matrix fills 0
// to 3, normal3 fills 4 to 6 and cloudTime takes 7. vs_other follows vs_main directly, so a body
// that ran past its own entry would fail the comparison.
constexpr char constant_source[] = R"(// two entries of each stage
@vertex vs_main
@constant view_proj_matrix 0 4
@constant normal3 4 3
@constant cloudTime 7 1
void main() { gl_Position = vc[0]; }
@vertex vs_other
void main() { gl_Position = vec4(0.0); }
@pixel ps_main
@constant dlightColor 2 1
void main() { o_color = pc[2]; }
)";

bool read_entry(const char* text, ShaderStage stage, const char* entry, std::string* body, ConstantTable* table,
    std::string* errors)
{
    return read_shader_entry(text, std::char_traits<char>::length(text), stage, entry, body, table, errors);
}

TEST(ShaderEntries, TakeTheBodyAndConstantsOfTheNamedEntryOnly)
{
    std::string body;
    ConstantTable table;
    std::string errors;
    ASSERT_TRUE(read_entry(constant_source, ShaderStage::vertex, "vs_main", &body, &table, &errors)) << errors;
    EXPECT_EQ(body, "void main() { gl_Position = vc[0]; }\n");
    ASSERT_NE(table.find("normal3"), nullptr);
    EXPECT_EQ(table.find("normal3")->reg, 4u);
    EXPECT_EQ(table.find("dlightColor"), nullptr);
    // The same body and table go in again without being cleared, so a successful read has to
    // replace their contents: cloudTime from vs_main must be gone afterwards.
    ASSERT_TRUE(read_entry(constant_source, ShaderStage::pixel, "ps_main", &body, &table, &errors)) << errors;
    EXPECT_EQ(body, "void main() { o_color = pc[2]; }\n");
    EXPECT_EQ(table.find("dlightColor")->reg, 2u);
    EXPECT_EQ(table.find("cloudTime"), nullptr);
}

TEST(ShaderEntries, RefuseMissingAndMalformedEntries)
{
    struct Case {
        const char* text;
        ShaderStage stage;
        const char* entry;
        const char* reason;
    };
    // The size counts in the fit check, not just the first register: vertex register 254 with size
    // 4 would reach 257, and pixel register 31 with size 2 would reach 32.
    const Case cases[] = {
        {constant_source, ShaderStage::pixel, "vs_main", "no pixel entry vs_main"},
        {constant_source, ShaderStage::vertex, "ps_main", "no vertex entry ps_main"},
        {"@vertex a\n@vertex a\n", ShaderStage::vertex, "a", "appears twice"},
        {"stray text\n@vertex a\n", ShaderStage::vertex, "a", "text outside an entry block"},
        {"@constant c 0 1\n@vertex a\n", ShaderStage::vertex, "a", "@constant outside"},
        {"@vertex a\n@constant c 0\n", ShaderStage::vertex, "a", "needs a name, a register and a size"},
        {"@vertex a\n@constant c 254 4\n", ShaderStage::vertex, "a", "does not fit"},
        {"@pixel a\n@constant c 31 2\n", ShaderStage::pixel, "a", "does not fit"},
        {"@vertex a\n@constant c 0 1\n@constant c 1 1\n", ShaderStage::vertex, "a", "declared twice"},
        {"@vertex\n", ShaderStage::vertex, "a", "needs an entry name"},
        {"@fragment a\n", ShaderStage::pixel, "a", "unknown keyword"},
    };
    for (const Case& c : cases) {
        std::string body;
        ConstantTable table;
        std::string errors;
        EXPECT_FALSE(read_entry(c.text, c.stage, c.entry, &body, &table, &errors)) << c.text;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << c.text << ": " << errors;
    }
}

TEST(ConstantTables, WriteTheRegistersOfTheirStageByName)
{
    RecordingDevice* const device = RecordingDevice::create(16, 16);
    std::string body;
    ConstantTable vertex;
    ConstantTable pixel;
    // Errors may be null when the caller does not want the messages.
    ASSERT_TRUE(read_entry(constant_source, ShaderStage::vertex, "vs_main", &body, &vertex, nullptr));
    ASSERT_TRUE(read_entry(constant_source, ShaderStage::pixel, "ps_main", &body, &pixel, nullptr));
    float m[16];
    // Row r of m holds 4r to 4r + 3, so register 3 of the matrix must read 12 to 15.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i);
    const float colour[4] = {1, 0.5f, 0.25f, 1};
    EXPECT_EQ(vertex.set_matrix(device, "view_proj_matrix", m), ok);
    EXPECT_EQ(vertex.set_matrix(device, "normal3", m), ok);
    EXPECT_EQ(vertex.set_float(device, "cloudTime", 0.5f), ok);
    EXPECT_EQ(pixel.set_vector(device, "dlightColor", colour), ok);
    // dlightColor belongs to the pixel entry, so the vertex table refuses it, and the four calls
    // logged below show that nothing went to the device for it.
    EXPECT_EQ(vertex.set_vector(device, "dlightColor", colour), err_invalid_call);
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"set_vertex_shader_constant_f 0 4",
                                   "set_vertex_shader_constant_f 4 3", "set_vertex_shader_constant_f 7 1",
                                   "set_pixel_shader_constant_f 2 1"}));
    const auto& vc = device->state().vertex_constants;
    EXPECT_EQ(vc[3], (std::array<float, 4>{12, 13, 14, 15}));
    // A three-register constant takes the first three rows and leaves the next register alone.
    EXPECT_EQ(vc[6], (std::array<float, 4>{8, 9, 10, 11}));
    // A single float goes into x and the rest of its register becomes zero.
    EXPECT_EQ(vc[7], (std::array<float, 4>{0.5f, 0, 0, 0}));
    EXPECT_EQ(device->state().pixel_constants[2], (std::array<float, 4>{1, 0.5f, 0.25f, 1}));
    device->release();
}

}  // namespace
}  // namespace platform::gpu
