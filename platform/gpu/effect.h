// Effects: named techniques of one or more passes (a vertex and a pixel shader each) with named
// parameters, built from a text file of our own format (effect_format.md beside this file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/device.h"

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
    // err_invalid_call for an unknown parameter. A bool is 1 or 0 in the register's x.
    Result set_vector(const char* name, const float value[4]);
    Result set_float(const char* name, float value);
    Result set_bool(const char* name, bool value);
    // The four floats of a parameter; null when unknown.
    const float* value(const char* name) const;

    // Starts the current technique and gives its pass count.
    Result begin(uint32_t* passes);
    // Sets the pass's shaders and every parameter's register on both stages.
    Result begin_pass(uint32_t pass);
    // Sends parameters changed inside a pass.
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
    struct Parameter {
        uint32_t reg = 0;
        float value[4] = {};
    };

    explicit Effect(Device* device) : device_(device) {}
    bool parse(const char* text, size_t length, std::string* errors);
    bool build(const std::string& vertex, const std::string& pixel, int line, std::string* errors);
    Parameter* find(const char* name);
    void upload() const;

    Device* device_;
    std::vector<Technique> techniques_;
    std::map<std::string, Parameter> parameters_;
    size_t current_ = 0;
    bool begun_ = false;
    int32_t open_pass_ = -1;
};

}  // namespace platform::gpu
