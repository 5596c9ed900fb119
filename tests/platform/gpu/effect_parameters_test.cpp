/*
 * Builds effects from text whose @parameter lines tie names to shader registers, sets values by
 * name and checks what a RecordingDevice receives. The effect holds the values until begin_pass or
 * commit_changes sends them, one call per stage that has something to send. The calls follow the
 * order begin, begin_pass, commit_changes, end_pass, end, and the log is cleared midway so that
 * the calls checked come from a known step. Bad declarations must give no effect at all and a
 * message with the reason.
 */
#include "platform/gpu/effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gpu/recording_device.h"

namespace platform::gpu {
namespace {

// A matrix and a 30-matrix array on the vertex registers, an array of vectors and an int on the
// vertex side, a colour on the pixel side and a flag in both.
constexpr char effect_params_text[] = R"(@parameter Fullbright 0 bool
@parameter wvp 1 matrix vertex
@parameter boneMats 5 matrix[30] vertex
@parameter pLight 125 vector[4] vertex
@parameter npLights 129 int vertex
@parameter dlightColor 1 vector pixel

@technique Lit
@vertex
in vec4 a_position;
void main() { gl_Position = a_position; }
@pixel
void main() { o_color = pc[0]; }
)";

class EffectParametersTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string errors;
        // sizeof counts the terminating zero as part of the text, so the parser has to accept it
        // at the end; the test of bad declarations passes a length without it.
        effect = Effect::create(device, effect_params_text, sizeof effect_params_text, &errors);
        ASSERT_NE(effect, nullptr) << errors;
    }
    ~EffectParametersTest() override
    {
        // Members are destroyed after this body has run, which would be after the device's
        // release, so the effect is dropped by hand first.
        effect.reset();
        device->release();
    }
    const std::array<float, 4>& vc(uint32_t reg) const { return device->state().vertex_constants[reg]; }
    const std::array<float, 4>& pc(uint32_t reg) const { return device->state().pixel_constants[reg]; }

    // Made by the member initializer, so the device already exists when SetUp creates the effect
    // on it.
    RecordingDevice* device = RecordingDevice::create(64, 64);
    std::unique_ptr<Effect> effect;
};

TEST_F(EffectParametersTest, ValuesReachTheRegistersOfTheirStages)
{
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i + 1);
    std::vector<float> bones(30 * 16);
    for (size_t i = 0; i < bones.size(); ++i)
        bones[i] = static_cast<float>(i);
    const float light2[4] = {7, 8, 9, 0};
    const float colour[4] = {0.5f, 0.25f, 1, 1};
    ASSERT_EQ(effect->set_matrix("wvp", m), ok);
    ASSERT_EQ(effect->set_matrix_array("boneMats", bones.data(), 30), ok);
    // pLight starts at register 125, so element 2 lands in 127.
    ASSERT_EQ(effect->set_vector("pLight[2]", light2), ok);
    ASSERT_EQ(effect->set_int("npLights", 3), ok);
    ASSERT_EQ(effect->set_vector("dlightColor", colour), ok);
    ASSERT_EQ(effect->set_bool("Fullbright", true), ok);
    uint32_t passes = 0;
    effect->begin(&passes);
    // Clears the log here so that the calls checked below are those of begin_pass alone.
    device->clear_calls();
    // Vertex parameters run from register 0 (Fullbright) to 129 (npLights), which makes one call
    // of 130 registers. The pixel side uses 0 and 1, which makes a call of 2.
    effect->begin_pass(0);
    // One call per stage over the span its parameters use.
    EXPECT_EQ(device->calls_named("set_vertex_shader_constant_f"),
        (std::vector<std::string>{"set_vertex_shader_constant_f 0 130"}));
    EXPECT_EQ(device->calls_named("set_pixel_shader_constant_f"),
        (std::vector<std::string>{"set_pixel_shader_constant_f 0 2"}));
    // Row r of the matrix in register r.
    EXPECT_EQ(vc(1), (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(vc(4), (std::array<float, 4>{13, 14, 15, 16}));
    // Bone 29 fills registers 5 + 29 * 4 .. +3.
    EXPECT_EQ(vc(5 + 29 * 4 + 3), (std::array<float, 4>{29 * 16 + 12, 29 * 16 + 13, 29 * 16 + 14, 29 * 16 + 15}));
    EXPECT_EQ(vc(127), (std::array<float, 4>{7, 8, 9, 0}));
    // An int takes a whole register as a float in x with zeros after it. The bool checked below
    // arrives the same way, as 1.
    EXPECT_EQ(vc(129), (std::array<float, 4>{3, 0, 0, 0}));
    EXPECT_EQ(pc(1), (std::array<float, 4>{0.5f, 0.25f, 1, 1}));
    // A parameter of both stages sits in both register files.
    EXPECT_EQ(vc(0), (std::array<float, 4>{1, 0, 0, 0}));
    EXPECT_EQ(pc(0), (std::array<float, 4>{1, 0, 0, 0}));
    effect->end_pass();
    effect->end();
}

TEST_F(EffectParametersTest, CommitSendsOnlyTheStagesThatChanged)
{
    uint32_t passes = 0;
    effect->begin(&passes);
    effect->begin_pass(0);
    device->clear_calls();
    // begin_pass has already sent the values, so a commit with nothing set since then makes no
    // calls.
    effect->commit_changes();
    EXPECT_TRUE(device->calls().empty());
    const float light[4] = {1, 2, 3, 0};
    effect->set_vector("pLight[3]", light);
    effect->commit_changes();
    // One element changed, in register 128, yet the stage's whole span is sent again; the pixel
    // stage has no change and gets no call.
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"set_vertex_shader_constant_f 0 130"}));
    EXPECT_EQ(vc(128), (std::array<float, 4>{1, 2, 3, 0}));
    effect->end_pass();
    effect->end();
}

TEST_F(EffectParametersTest, RefusesWrongNamesKindsAndElements)
{
    const float v[4] = {1, 1, 1, 1};
    const float m[16] = {};
    std::vector<float> too_many(31 * 16);
    EXPECT_EQ(effect->set_vector("nothing", v), err_invalid_call);
    EXPECT_EQ(effect->set_vector("pLight[4]", v), err_invalid_call);
    EXPECT_EQ(effect->set_vector("pLight[", v), err_invalid_call);
    EXPECT_EQ(effect->set_vector("pLight[x]", v), err_invalid_call);
    EXPECT_EQ(effect->set_vector("wvp", v), err_invalid_call);
    EXPECT_EQ(effect->set_matrix("dlightColor", m), err_invalid_call);
    // Three vectors from element 2 would need elements 2 to 4, and the last one is 3.
    EXPECT_EQ(effect->set_vector_array("pLight[2]", v, 3), err_invalid_call);
    EXPECT_EQ(effect->set_matrix_array("boneMats", too_many.data(), 31), err_invalid_call);
    EXPECT_EQ(effect->set_matrix_array("boneMats", m, 0), err_invalid_call);
    // A refused array writes nothing.
    EXPECT_EQ(effect->value("boneMats[0]")[0], 0.0f);
    // The refused write at pLight[2] carried ones, so a zero here shows that it was not cut short
    // to fit.
    EXPECT_EQ(effect->value("pLight[3]")[0], 0.0f);
    EXPECT_EQ(effect->value("pLight[4]"), nullptr);
}

// 150 floats take 38 registers; two shared arrays lie over the same registers, the last set wins.
TEST(EffectPackedParameters, FloatsPackFourToARegisterAndSharedArraysOverlap)
{
    // RandNums takes registers 1 to 38, so 39 is the first free one. MotionPos runs from there to
    // 240 and ParticlePos lies over its first 100 registers, which the word shared on the later
    // line allows.
    constexpr char text[] = R"(@parameter scale 0 float vertex
@parameter RandNums 1 floats[150] vertex
@parameter MotionPos 39 vector[202] vertex
@parameter ParticlePos 39 vector[100] vertex shared
@technique T
@vertex
void main() { gl_Position = vc[0]; }
@pixel
void main() { o_color = vec4(1.0); }
)";
    RecordingDevice* const device = RecordingDevice::create(16, 16);
    std::string errors;
    auto effect = Effect::create(device, text, sizeof text, &errors);
    ASSERT_NE(effect, nullptr) << errors;
    std::vector<float> numbers(150);
    // Float i holds i + 1 and sits in register 1 + i / 4, component i % 4. Float 5 is therefore
    // 6.0 in y of register 2, and float 149 is 150.0 in y of register 38.
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<float>(i + 1);
    ASSERT_EQ(effect->set_float_array("RandNums", numbers.data(), 150), ok);
    const float motion[4] = {5, 6, 7, 8};
    const float particle[4] = {1, 2, 3, 4};
    ASSERT_EQ(effect->set_vector("MotionPos[1]", motion), ok);
    ASSERT_EQ(effect->set_vector("ParticlePos[1]", particle), ok);
    // 51 floats from element 100 would end at 151, one more than the array holds.
    EXPECT_EQ(effect->set_float_array("RandNums[100]", numbers.data(), 51), err_invalid_call);
    // Setters must match the declared kind: floats are refused for a vector array, and a vector is
    // refused for a packed float array.
    EXPECT_EQ(effect->set_float_array("MotionPos", numbers.data(), 4), err_invalid_call);
    EXPECT_EQ(effect->set_vector("RandNums", motion), err_invalid_call);
    EXPECT_EQ(*effect->value("RandNums[149]"), 150.0f);

    uint32_t passes = 0;
    effect->begin(&passes);
    effect->begin_pass(0);
    const auto& vc = device->state().vertex_constants;
    EXPECT_EQ(vc[1][0], 1.0f);
    EXPECT_EQ(vc[2][1], 6.0f) << "float 5 sits in y of the second register";
    EXPECT_EQ(vc[38][1], 150.0f) << "the last of 150 floats";
    // The last register is half used; its spare components are sent as zero.
    EXPECT_EQ(vc[38][2], 0.0f);
    // Element 1 of both arrays is register 40, and ParticlePos was set after MotionPos.
    EXPECT_EQ(vc[40][0], 1.0f) << "the shared array set last wins";
    EXPECT_EQ(vc[240][0], 0.0f);
    effect->end_pass();
    effect->end();
    effect.reset();
    device->release();
}

TEST(EffectParameterLines, BadDeclarationsFailTheEffect)
{
    struct Case {
        const char* line;
        const char* reason;
    };
    // A parameter without a stage lies in both register files, so the smaller pixel file limits
    // it: vector[3] at 30 would reach 32. For the same reason flag at 3 meets the vertex matrix in
    // 0 to 3. Packed floats are rounded up to whole registers: 25 floats need 7, and from 250 they
    // would reach 256.
    const Case cases[] = {
        {"@parameter big 253 matrix vertex", "does not fit"},
        {"@parameter wide 30 vector[3]", "does not fit"},
        {"@parameter px 32 vector pixel", "does not fit"},
        {"@parameter odd 0 colour", "unknown parameter kind"},
        {"@parameter odd 0 vector[0]", "bad array size"},
        {"@parameter odd 0 vector fragment", "unknown stage"},
        {"@parameter odd", "needs a name and a register"},
        {"@parameter twice 0\n@parameter twice 1", "declared twice"},
        {"@parameter m 0 matrix vertex\n@parameter flag 3", "overlaps"},
        {"@parameter a 0 vector pixel\n@parameter b 0 vector vertex\n@parameter c 0", "overlaps"},
        {"@parameter r 250 floats[25] vertex", "does not fit"},
        {"@parameter s 0 vector vertex shared extra", "too many words"},
    };
    RecordingDevice* const device = RecordingDevice::create(16, 16);
    for (const Case& c : cases) {
        // A complete minimal technique follows the declaration, leaving the @parameter line as the
        // thing to refuse.
        const std::string text = std::string(c.line) + "\n@technique T\n@vertex\nvoid main() {}\n@pixel\nvoid main() {}\n";
        std::string errors;
        EXPECT_EQ(Effect::create(device, text.c_str(), text.size(), &errors), nullptr) << c.line;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << c.line << ": " << errors;
    }
    device->release();
}

}  // namespace
}  // namespace platform::gpu
