// Shader program sources: one file holding vertex and pixel entry points, each a GLSL body of
// shader_format.md that names its constants, and the constant table that sets them by name on
// the device (shader_format.md, "Program sources").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/device.h"

namespace platform::gpu {

enum class ShaderStage : uint8_t { vertex, pixel };

struct ShaderConstant {
    std::string name;
    uint32_t reg = 0;
    uint32_t size = 1;  // registers: 4 for a matrix
};

class ConstantTable {
public:
    ConstantTable() = default;
    ConstantTable(ShaderStage stage, std::vector<ShaderConstant> constants)
        : stage_(stage), constants_(std::move(constants)) {}

    // Each writes the constant's registers on the device at once. err_invalid_call for a name
    // the table does not hold. A float fills x, with y, z and w 0; a matrix writes its rows in
    // order, as many as the constant has registers (at most four).
    Result set_vector(Device* device, const char* name, const float value[4]) const;
    Result set_float(Device* device, const char* name, float value) const;
    Result set_matrix(Device* device, const char* name, const float m[16]) const;
    const ShaderConstant* find(const char* name) const;
    ShaderStage stage() const { return stage_; }

private:
    Result send(Device* device, const ShaderConstant& constant, const float* values, uint32_t registers) const;

    ShaderStage stage_ = ShaderStage::vertex;
    std::vector<ShaderConstant> constants_;
};

// Finds the block of `entry` for the stage in a program source and gives its GLSL body and its
// constants. False with the reason in `errors` when the entry is missing or the source or its
// constants are malformed.
bool read_shader_entry(const char* text, size_t length, ShaderStage stage, const std::string& entry,
    std::string* body, ConstantTable* constants, std::string* errors);

}  // namespace platform::gpu
