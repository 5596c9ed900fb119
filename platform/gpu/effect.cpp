/*
 * Turns an effect text into shaders built on the device, then keeps the values of its named
 * parameters and sends them to shader registers. Effect::create runs parse, which reads line by
 * line, records parameters and builds each pass once both of its blocks are read. The setters go
 * through write, which copies floats into a register image for each stage and marks it dirty; the
 * device sees them when begin_pass or commit_changes calls send. A caller runs begin, then
 * begin_pass and end_pass for each pass, with commit_changes after a change inside one, and then
 * end.
 */
#include "platform/gpu/effect.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <sstream>

namespace platform::gpu {

namespace {

bool starts_with(const std::string& line, const char* word)
{
    // compare cuts its range at the end of the line, so a line shorter than the word is simply
    // unequal.
    return line.compare(0, std::strlen(word), word) == 0;
}

std::string fail_text(int line, const std::string& reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

// Registers an element of each kind of parameter takes.
struct EffectKind {
    const char* name;
    // 0 marks packed floats, whose elements are single floats; write and value test for it before
    // they work out an offset.
    uint32_t width;
};
// An int or a bool takes a whole register like a vector, because set_int and set_bool end in
// set_vector.
constexpr EffectKind effect_kinds[] = {
    {"vector", 1}, {"float", 1}, {"int", 1}, {"bool", 1}, {"matrix", 4}, {"floats", 0}};

// "name[n]" as its name and n; a name without brackets is element 0.
bool split_element(std::string_view name, std::string_view* base, uint32_t* element)
{
    *base = name;
    *element = 0;
    const size_t open = name.find('[');
    if (open == std::string_view::npos)
        return true;
    // The last character must be the closing bracket, with something before it: "a[3]" has its
    // bracket at 1 and size 4, so 3 > 3 is false and it passes, while "a[]" gives 3 > 2 and fails.
    if (name.back() != ']' || open + 2 > name.size() - 1)
        return false;
    const char* const first = name.data() + open + 1;
    const char* const last = name.data() + name.size() - 1;
    const auto [end, error] = std::from_chars(first, last, *element);
    *base = name.substr(0, open);
    // from_chars takes no sign or blank here and reports overflow, and it must stop right at the
    // bracket, so "a[-1]" and "a[2x]" both fail.
    return error == std::errc() && end == last;
}

}  // namespace

std::unique_ptr<Effect> Effect::create(Device* device, const char* text, size_t length, std::string* errors)
{
    if (device == nullptr || text == nullptr) {
        if (errors != nullptr)
            *errors = "no device or no text";
        return nullptr;
    }
    // The pointer owns the effect while it is half built, so when parse fails the destructor
    // releases the passes made so far.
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
    // The text ends at a NUL inside the given length, or at the length when there is none.
    std::istringstream input(std::string(text, strnlen(text, length)));
    enum class Block { none, vertex, pixel } block = Block::none;
    std::string vertex;
    std::string pixel;
    int passLine = 0;
    int lineNumber = 0;
    // Builds the pass whose two stages were just read.
    const auto closePass = [&]() {
        // A block has no end mark, so this runs at each keyword that may follow a pixel block and
        // once after the last line. With no block open it succeeds and does nothing.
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
        // getline leaves the CR of a CR LF ending, which would reach the shader source and make a
        // blank line count as text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An @ in the first column is a keyword even inside a shader block; blank and // lines are
        // dropped outside blocks but kept as source inside them.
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
            if (!closePass())
                return false;
            std::string why;
            if (!parse_parameter(std::string_view(line).substr(keyword.size()), &why)) {
                reason = fail_text(lineNumber, why);
                return false;
            }
        } else if (keyword == "@technique") {
            if (name.empty()) {
                reason = fail_text(lineNumber, "@technique needs a name");
                return false;
            }
            // The open pass belongs to the technique before this one. build appends to
            // techniques_.back(), so the pass must be built before the new technique is added.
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
            // Build errors of both stages are reported at the line of the @vertex keyword.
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
    // current_ starts at 0, so at least one technique must exist before the effect is handed out.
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

bool Effect::parse_parameter(std::string_view rest, std::string* reason)
{
    std::istringstream words{std::string(rest)};
    std::string name;
    long reg = -1;
    std::string kind = "vector";
    std::string stage = "both";
    words >> name >> reg;
    if (words.fail() || name.empty() || name.find('[') != std::string::npos || reg < 0) {
        *reason = "@parameter needs a name and a register";
        return false;
    }
    std::vector<std::string> options;
    for (std::string word; words >> word;)
        options.push_back(word);
    // "shared" counts only as the last word and is taken off first. The words left are kind and
    // stage by position, so a stage cannot be given without a kind.
    const bool shared = !options.empty() && options.back() == "shared";
    if (shared)
        options.pop_back();
    if (!options.empty())
        kind = options[0];
    if (options.size() > 1)
        stage = options[1];
    if (options.size() > 2) {
        *reason = "too many words after " + name;
        return false;
    }
    Parameter parameter;
    std::string_view kind_name;
    const bool array = kind.find('[') != std::string::npos;
    // split_element gives 0 for a kind without brackets, hence the separate flag: a written size
    // of 0 is refused, a missing one becomes 1 below.
    if (!split_element(kind, &kind_name, &parameter.count) || (array && parameter.count < 1)) {
        *reason = "bad array size in " + kind;
        return false;
    }
    if (!array)
        parameter.count = 1;
    const auto* const found = std::find_if(std::begin(effect_kinds), std::end(effect_kinds),
        [&](const EffectKind& k) { return kind_name == k.name; });
    if (found == std::end(effect_kinds)) {
        *reason = "unknown parameter kind " + kind;
        return false;
    }
    // As examples of the register count, matrix[20] takes 4 * 20 = 80, and floats[10] takes (10 +
    // 3) / 4 = 3 with two floats of the third left over.
    parameter.width = found->width;
    // Packed floats: four to a register, so a long float array keeps within the stage's registers.
    const uint32_t registers = found->width != 0 ? found->width * parameter.count : (parameter.count + 3) / 4;
    if (stage == "vertex")
        parameter.stages = stage_vertex;
    else if (stage == "pixel")
        parameter.stages = stage_pixel;
    else if (stage != "both") {
        *reason = "unknown stage " + stage;
        return false;
    }
    parameter.reg = static_cast<uint32_t>(reg);
    const uint64_t end = static_cast<uint64_t>(reg) + registers;
    // A parameter of both stages uses the same register numbers in each and is held to the pixel
    // stage's limit.
    const uint32_t limit = parameter.stages == stage_vertex ? max_vertex_constants : max_pixel_constants;
    if (end > limit) {
        *reason = name + " does not fit in the registers of its stage (" + std::to_string(limit) + ")";
        return false;
    }
    if (!parameters_.emplace(name, parameter).second) {
        *reason = name + " is declared twice";
        return false;
    }
    const auto last = static_cast<uint32_t>(end);
    // A failure can leave some registers marked and the name recorded; that has no effect, as
    // create then drops the whole effect.
    if (((parameter.stages & stage_vertex) != 0 && !claim(vertex_, parameter.reg, last, shared))
        || ((parameter.stages & stage_pixel) != 0 && !claim(pixel_, parameter.reg, last, shared))) {
        *reason = name + " overlaps the registers of another parameter";
        return false;
    }
    return true;
}

template <uint32_t N>
bool Effect::claim(RegisterFile<N>& file, uint32_t first, uint32_t end, bool shared)
{
    for (uint32_t reg = first; reg < end && !shared; ++reg) {
        if (file.used.test(reg))
            return false;
        file.used.set(reg);
    }
    // first starts at N and end at 0, so the first claim sets both. Claims of 4 to 8 and 20 to 21
    // give the span 4 to 21, and send passes on the unclaimed registers between them too.
    file.first = std::min(file.first, first);
    file.end = std::max(file.end, end);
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
        // The pass is not in techniques_ yet, where the destructor would find it, so its vertex
        // shader is released by hand.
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

bool Effect::find(const char* name, Target* target) const
{
    std::string_view base;
    uint32_t element = 0;
    if (name == nullptr || !split_element(name, &base, &element))
        return false;
    // The map's std::less<> allows a search by string_view without building a string.
    const auto found = parameters_.find(base);
    if (found == parameters_.end() || element >= found->second.count)
        return false;
    *target = {&found->second, element};
    return true;
}

const float* Effect::value(const char* name) const
{
    Target target{};
    if (!find(name, &target))
        return nullptr;
    const Parameter& p = *target.parameter;
    // Element 2 of a matrix array starts 2 * 4 * 4 = 32 floats in; packed element 5 starts 5
    // floats in, at y of the second register.
    const size_t first = p.width == 0 ? target.element : static_cast<size_t>(target.element) * p.width * 4;
    return ((p.stages & stage_vertex) != 0 ? vertex_.values[p.reg].data() : pixel_.values[p.reg].data()) + first;
}

Result Effect::write(const char* name, uint32_t width, const float* values, int count)
{
    Target target{};
    if (values == nullptr || count < 1 || !find(name, &target))
        return err_invalid_call;
    const Parameter& p = *target.parameter;
    // The kind must match exactly, and both tests come before the copying, so a refused call
    // leaves the registers untouched.
    if (p.width != width || target.element + static_cast<uint32_t>(count) > p.count)
        return err_invalid_call;
    // A packed element is one float; the others fill whole registers.
    const size_t floats = width == 0 ? static_cast<size_t>(count) : static_cast<size_t>(count) * width * 4;
    const size_t first = width == 0 ? target.element : static_cast<size_t>(target.element) * width * 4;
    if ((p.stages & stage_vertex) != 0) {
        std::memcpy(vertex_.values[p.reg].data() + first, values, floats * sizeof(float));
        vertex_.dirty = true;
    }
    if ((p.stages & stage_pixel) != 0) {
        std::memcpy(pixel_.values[p.reg].data() + first, values, floats * sizeof(float));
        pixel_.dirty = true;
    }
    return ok;
}

Result Effect::set_vector(const char* name, const float value[4])
{
    return write(name, 1, value, 1);
}

Result Effect::set_float(const char* name, float value)
{
    const float vector[4] = {value, 0.0f, 0.0f, 0.0f};
    return set_vector(name, vector);
}

Result Effect::set_int(const char* name, int value)
{
    return set_float(name, static_cast<float>(value));
}

Result Effect::set_bool(const char* name, bool value)
{
    return set_float(name, value ? 1.0f : 0.0f);
}

Result Effect::set_matrix(const char* name, const float m[16])
{
    return write(name, 4, m, 1);
}

Result Effect::set_vector_array(const char* name, const float* values, int count)
{
    return write(name, 1, values, count);
}

Result Effect::set_matrix_array(const char* name, const float* m, int count)
{
    return write(name, 4, m, count);
}

Result Effect::set_float_array(const char* name, const float* values, int count)
{
    return write(name, 0, values, count);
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
    // Other users of the device may have written its constants since the last pass, so the whole
    // span goes out even when nothing is dirty.
    send(true);
    return ok;
}

Result Effect::commit_changes()
{
    if (open_pass_ < 0)
        return err_invalid_call;
    send(false);
    return ok;
}

void Effect::send(bool all)
{
    // One call per stage over the span its parameters use: a commit inside a run of instances
    // costs two calls at most, and none for a stage nothing changed on.
    if ((all || vertex_.dirty) && vertex_.first < vertex_.end)
        device_->set_vertex_shader_constant_f(vertex_.first, vertex_.values[vertex_.first].data(),
            vertex_.end - vertex_.first);
    if ((all || pixel_.dirty) && pixel_.first < pixel_.end)
        device_->set_pixel_shader_constant_f(pixel_.first, pixel_.values[pixel_.first].data(),
            pixel_.end - pixel_.first);
    vertex_.dirty = false;
    pixel_.dirty = false;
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
    // An open pass is closed as well, so end may follow begin_pass directly.
    open_pass_ = -1;
    device_->set_vertex_shader(nullptr);
    device_->set_pixel_shader(nullptr);
    return ok;
}

}  // namespace platform::gpu
