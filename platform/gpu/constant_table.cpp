#include "platform/gpu/constant_table.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/gpu/device_state.h"

namespace platform::gpu {

namespace {

std::string entry_fail(int line, const std::string& reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

uint32_t stage_registers(ShaderStage stage)
{
    return stage == ShaderStage::vertex ? max_vertex_constants : max_pixel_constants;
}

// Reads "@constant <name> <register> <size>" into the list.
bool read_constant(std::istringstream& words, ShaderStage stage, std::vector<ShaderConstant>* constants,
    std::string* reason)
{
    ShaderConstant constant;
    long reg = -1;
    long size = 1;
    words >> constant.name >> reg >> size;
    if (words.fail() || constant.name.empty() || reg < 0 || size < 1) {
        *reason = "@constant needs a name, a register and a size";
        return false;
    }
    if (reg + size > static_cast<long>(stage_registers(stage))) {
        *reason = constant.name + " does not fit in the registers of its stage";
        return false;
    }
    const bool taken = std::any_of(constants->begin(), constants->end(),
        [&](const ShaderConstant& c) { return c.name == constant.name; });
    if (taken) {
        *reason = constant.name + " is declared twice";
        return false;
    }
    constant.reg = static_cast<uint32_t>(reg);
    constant.size = static_cast<uint32_t>(size);
    constants->push_back(constant);
    return true;
}

}  // namespace

const ShaderConstant* ConstantTable::find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = std::find_if(constants_.begin(), constants_.end(),
        [name](const ShaderConstant& c) { return c.name == name; });
    return found == constants_.end() ? nullptr : &*found;
}

Result ConstantTable::send(Device* device, const ShaderConstant& constant, const float* values,
    uint32_t registers) const
{
    if (device == nullptr)
        return err_invalid_call;
    const uint32_t count = std::min(registers, constant.size);
    return stage_ == ShaderStage::vertex ? device->set_vertex_shader_constant_f(constant.reg, values, count)
                                         : device->set_pixel_shader_constant_f(constant.reg, values, count);
}

Result ConstantTable::set_vector(Device* device, const char* name, const float value[4]) const
{
    const ShaderConstant* const constant = find(name);
    return constant == nullptr || value == nullptr ? err_invalid_call : send(device, *constant, value, 1);
}

Result ConstantTable::set_float(Device* device, const char* name, float value) const
{
    const float vector[4] = {value, 0.0f, 0.0f, 0.0f};
    return set_vector(device, name, vector);
}

Result ConstantTable::set_matrix(Device* device, const char* name, const float m[16]) const
{
    const ShaderConstant* const constant = find(name);
    return constant == nullptr || m == nullptr ? err_invalid_call : send(device, *constant, m, 4);
}

bool read_shader_entry(const char* text, size_t length, ShaderStage stage, const std::string& entry,
    std::string* body, ConstantTable* constants, std::string* errors)
{
    std::string ignored;
    std::string& reason = errors != nullptr ? *errors : ignored;
    const char* const wanted = stage == ShaderStage::vertex ? "@vertex" : "@pixel";
    std::istringstream input(std::string(text, strnlen(text, length)));
    std::vector<ShaderConstant> list;
    std::string code;
    bool inside = false;
    bool found = false;
    bool in_block = false;
    int number = 0;
    std::string line;
    while (std::getline(input, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] != '@') {
            if (inside)
                code += line + "\n";
            else if (!in_block && line.find_first_not_of(" \t") != std::string::npos && line.rfind("//", 0) != 0) {
                reason = entry_fail(number, "text outside an entry block");
                return false;
            }
            continue;
        }
        std::istringstream words(line);
        std::string keyword;
        std::string name;
        words >> keyword;
        if (keyword == "@constant") {
            if (!in_block) {
                reason = entry_fail(number, "@constant outside an entry block");
                return false;
            }
            if (inside && !read_constant(words, stage, &list, &reason)) {
                reason = entry_fail(number, reason);
                return false;
            }
            continue;
        }
        if (keyword != "@vertex" && keyword != "@pixel") {
            reason = entry_fail(number, "unknown keyword " + keyword);
            return false;
        }
        words >> name;
        if (name.empty()) {
            reason = entry_fail(number, keyword + " needs an entry name");
            return false;
        }
        in_block = true;
        inside = keyword == wanted && name == entry;
        if (inside && found) {
            reason = entry_fail(number, "entry " + entry + " appears twice");
            return false;
        }
        found = found || inside;
    }
    if (!found) {
        reason = std::string("no ") + (stage == ShaderStage::vertex ? "vertex" : "pixel") + " entry " + entry;
        return false;
    }
    *body = std::move(code);
    *constants = ConstantTable(stage, std::move(list));
    return true;
}

}  // namespace platform::gpu
