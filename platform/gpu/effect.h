// Effects: named techniques of one or more passes (a vertex and a pixel shader each) with named
// parameters, built from a text file of our own format (effect_format.md beside this file).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/device.h"
#include "platform/gpu/device_state.h"

namespace platform::gpu {

class Effect {
public:
    // Parses the text and builds every shader on the device; null with the reason in `errors`
    // when the text is not a valid effect or a shader does not build.
    static std::unique_ptr<Effect> create(Device* device, const char* text, size_t length, std::string* errors);
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // err_invalid_call for an unknown technique, which leaves the current one selected.
    Result set_technique(const char* name);
    const std::string& technique() const;

    // A name is a parameter's, or an element of an array parameter as "name[n]"; the bare name
    // of an array is its element 0. err_invalid_call for an unknown name, an element past the
    // array, or a value of the wrong kind (a matrix where a vector is kept and the reverse).
    // A float, an int and a bool (1 or 0) fill x of the register; y, z and w become 0.
    Result set_vector(const char* name, const float value[4]);
    Result set_float(const char* name, float value);
    Result set_int(const char* name, int value);
    Result set_bool(const char* name, bool value);
    // Sixteen floats, kept as given: row r of the 4x4 in register r of the four.
    Result set_matrix(const char* name, const float m[16]);
    // `count` consecutive elements from the one named; nothing is set when they do not all fit.
    Result set_vector_array(const char* name, const float* values, int count);
    Result set_matrix_array(const char* name, const float* m, int count);
    // `count` floats of a packed float array from the element named.
    Result set_float_array(const char* name, const float* values, int count);
    // The floats of a parameter or element (4, or 16 for a matrix, from the float of a packed
    // element on); null when unknown.
    const float* value(const char* name) const;

    // Starts the current technique and gives its pass count.
    Result begin(uint32_t* passes);
    // Sets the pass's shaders and sends every parameter to the registers of its stages.
    Result begin_pass(uint32_t pass);
    // Sends the registers of a stage whose parameters changed inside the pass.
    Result commit_changes();
    Result end_pass();
    // Leaves the device with no vertex or pixel shader set.
    Result end();

private:
    struct Pass {
        VertexShader* vertex = nullptr;
        PixelShader* pixel = nullptr;
    };
    struct Technique {
        std::string name;
        std::vector<Pass> passes;
    };
    enum Stages : uint8_t { stage_vertex = 1, stage_pixel = 2, stage_both = 3 };
    struct Parameter {
        uint32_t reg = 0;
        uint32_t width = 1;  // registers an element takes: 4 for a matrix, 0 for a packed float
        uint32_t count = 1;  // elements
        uint8_t stages = stage_both;
    };
    // A named parameter and the first register of the element the name picks.
    struct Target {
        const Parameter* parameter;
        uint32_t element;
    };
    // The registers of one stage as the effect last set them, and the span its parameters use.
    template <uint32_t N>
    struct RegisterFile {
        std::array<std::array<float, 4>, N> values{};
        std::bitset<N> used;
        uint32_t first = N;
        uint32_t end = 0;
        bool dirty = false;
    };

    explicit Effect(Device* device) : device_(device) {}
    bool parse(const char* text, size_t length, std::string* errors);
    bool parse_parameter(std::string_view rest, std::string* reason);
    bool build(const std::string& vertex, const std::string& pixel, int line, std::string* errors);
    // Marks the registers of a new parameter used; false when one already is.
    // A shared parameter claims nothing and may lie over others.
    template <uint32_t N>
    static bool claim(RegisterFile<N>& file, uint32_t first, uint32_t end, bool shared);
    bool find(const char* name, Target* target) const;
    Result write(const char* name, uint32_t width, const float* values, int count);
    void send(bool all);

    Device* device_;
    std::vector<Technique> techniques_;
    std::map<std::string, Parameter, std::less<>> parameters_;
    RegisterFile<max_vertex_constants> vertex_;
    RegisterFile<max_pixel_constants> pixel_;
    size_t current_ = 0;
    bool begun_ = false;
    int32_t open_pass_ = -1;
};

}  // namespace platform::gpu
