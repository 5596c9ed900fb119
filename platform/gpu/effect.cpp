#include "platform/gpu/effect.h"

#include <cstring>
#include <sstream>

namespace platform::gpu {

namespace {

// Registers shared by both stages: the pixel stage has 32.
constexpr uint32_t parameter_registers = 32;

bool starts_with(const std::string& line, const char* word)
{
    return line.compare(0, std::strlen(word), word) == 0;
}

std::string fail_text(int line, const std::string& reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

}  // namespace

std::unique_ptr<Effect> Effect::create(Device* device, const char* text, size_t length, std::string* errors)
{
    if (device == nullptr || text == nullptr) {
        if (errors != nullptr)
            *errors = "no device or no text";
        return nullptr;
    }
    std::unique_ptr<Effect> effect(new Effect(device));
    if (!effect->parse(text, length, errors))
        return nullptr;
    return effect;
}

Effect::~Effect()
{
    for (Technique& technique : techniques_) {
        for (Pass& pass : technique.passes) {
            if (pass.vertex != nullptr)
                pass.vertex->release();
            if (pass.pixel != nullptr)
                pass.pixel->release();
        }
    }
}

bool Effect::parse(const char* text, size_t length, std::string* errors)
{
    std::string ignored;
    std::string& reason = errors != nullptr ? *errors : ignored;
    std::istringstream input(std::string(text, strnlen(text, length)));
    enum class Block { none, vertex, pixel } block = Block::none;
    std::string vertex;
    std::string pixel;
    int passLine = 0;
    int lineNumber = 0;
    // Builds the pass whose two stages were just read.
    const auto closePass = [&]() {
        if (block == Block::none)
            return true;
        if (block == Block::vertex) {
            reason = fail_text(passLine, "a pass needs a @pixel block after its @vertex block");
            return false;
        }
        block = Block::none;
        return build(vertex, pixel, passLine, errors);
    };
    std::string line;
    while (std::getline(input, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!starts_with(line, "@")) {
            if (block == Block::vertex)
                vertex += line + "\n";
            else if (block == Block::pixel)
                pixel += line + "\n";
            else if (line.find_first_not_of(" \t") != std::string::npos && !starts_with(line, "//")) {
                reason = fail_text(lineNumber, "text outside a shader block");
                return false;
            }
            continue;
        }
        std::istringstream words(line);
        std::string keyword;
        std::string name;
        words >> keyword >> name;
        if (keyword == "@parameter") {
            long reg = -1;
            words >> reg;
            if (name.empty() || reg < 0 || reg >= static_cast<long>(parameter_registers)) {
                reason = fail_text(lineNumber, "@parameter needs a name and a register 0-31");
                return false;
            }
            if (!closePass())
                return false;
            parameters_[name].reg = static_cast<uint32_t>(reg);
        } else if (keyword == "@technique") {
            if (name.empty()) {
                reason = fail_text(lineNumber, "@technique needs a name");
                return false;
            }
            if (!closePass())
                return false;
            techniques_.push_back({name, {}});
        } else if (keyword == "@vertex") {
            if (techniques_.empty()) {
                reason = fail_text(lineNumber, "@vertex outside a technique");
                return false;
            }
            if (!closePass())
                return false;
            block = Block::vertex;
            vertex.clear();
            passLine = lineNumber;
        } else if (keyword == "@pixel") {
            if (block != Block::vertex) {
                reason = fail_text(lineNumber, "@pixel must follow a @vertex block");
                return false;
            }
            block = Block::pixel;
            pixel.clear();
        } else {
            reason = fail_text(lineNumber, "unknown keyword " + keyword);
            return false;
        }
    }
    if (!closePass())
        return false;
    if (techniques_.empty()) {
        reason = "no technique";
        return false;
    }
    for (const Technique& technique : techniques_) {
        if (technique.passes.empty()) {
            reason = "technique " + technique.name + " has no pass";
            return false;
        }
    }
    return true;
}

bool Effect::build(const std::string& vertex, const std::string& pixel, int line, std::string* errors)
{
    Pass pass;
    if (failed(device_->create_vertex_shader(vertex.c_str(), &pass.vertex))) {
        if (errors != nullptr)
            *errors = fail_text(line, "the vertex shader does not build");
        return false;
    }
    if (failed(device_->create_pixel_shader(pixel.c_str(), &pass.pixel))) {
        pass.vertex->release();
        if (errors != nullptr)
            *errors = fail_text(line, "the pixel shader does not build");
        return false;
    }
    techniques_.back().passes.push_back(pass);
    return true;
}

Result Effect::set_technique(const char* name)
{
    for (size_t i = 0; i < techniques_.size(); ++i) {
        if (name != nullptr && techniques_[i].name == name) {
            current_ = i;
            return ok;
        }
    }
    return err_invalid_call;
}

const std::string& Effect::technique() const
{
    return techniques_[current_].name;
}

Effect::Parameter* Effect::find(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? nullptr : &found->second;
}

const float* Effect::value(const char* name) const
{
    const auto found = name == nullptr ? parameters_.end() : parameters_.find(name);
    return found == parameters_.end() ? nullptr : found->second.value;
}

Result Effect::set_vector(const char* name, const float value[4])
{
    Parameter* const parameter = find(name);
    if (parameter == nullptr)
        return err_invalid_call;
    std::memcpy(parameter->value, value, sizeof parameter->value);
    return ok;
}

Result Effect::set_float(const char* name, float value)
{
    const float vector[4] = {value, 0.0f, 0.0f, 0.0f};
    return set_vector(name, vector);
}

Result Effect::set_bool(const char* name, bool value)
{
    return set_float(name, value ? 1.0f : 0.0f);
}

Result Effect::begin(uint32_t* passes)
{
    if (begun_)
        return err_invalid_call;
    begun_ = true;
    if (passes != nullptr)
        *passes = static_cast<uint32_t>(techniques_[current_].passes.size());
    return ok;
}

Result Effect::begin_pass(uint32_t pass)
{
    const Technique& technique = techniques_[current_];
    if (!begun_ || open_pass_ >= 0 || pass >= technique.passes.size())
        return err_invalid_call;
    open_pass_ = static_cast<int32_t>(pass);
    device_->set_vertex_shader(technique.passes[pass].vertex);
    device_->set_pixel_shader(technique.passes[pass].pixel);
    upload();
    return ok;
}

Result Effect::commit_changes()
{
    if (open_pass_ < 0)
        return err_invalid_call;
    upload();
    return ok;
}

void Effect::upload() const
{
    for (const auto& [name, parameter] : parameters_) {
        device_->set_vertex_shader_constant_f(parameter.reg, parameter.value, 1);
        device_->set_pixel_shader_constant_f(parameter.reg, parameter.value, 1);
    }
}

Result Effect::end_pass()
{
    if (open_pass_ < 0)
        return err_invalid_call;
    open_pass_ = -1;
    return ok;
}

Result Effect::end()
{
    if (!begun_)
        return err_invalid_call;
    begun_ = false;
    open_pass_ = -1;
    device_->set_vertex_shader(nullptr);
    device_->set_pixel_shader(nullptr);
    return ok;
}

}  // namespace platform::gpu
