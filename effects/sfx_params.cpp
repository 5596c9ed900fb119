/*
 * Keeps effect parameters as text in a tree of model, effect, mod and key, and reads and writes
 * that tree as sectioned text. Lookups and inserts go through the same name search, so the
 * spelling rules are shared by files and callers. The typed setters format their value and end in
 * setParam, while the typed getters parse what findParam returns. Loading replaces the shared
 * tree.
 */
#include "effects/sfx_params.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>

#include "core/dv_math.h"

// Records sit directly in vectors, so a pointer to a mod can dangle once its effect gains another
// mod or the tree is reloaded.
std::vector<sfxModel> sfx_param_tree;

namespace {

// The first record of the list whose name matches, or null.
template <typename List>
auto sfx_find_named(List& list, const char* name) -> decltype(&*list.begin())
{
    // A linear search, so the first of several matching records wins.
    const auto found = std::find_if(list.begin(), list.end(), [name](const auto& r) { return r.matches(name); });
    return found == list.end() ? nullptr : &*found;
}

template <typename Record>
Record& sfx_find_or_add(std::vector<Record>& list, const char* name)
{
    if (Record* found = sfx_find_named(list, name))
        return *found;
    Record& added = list.emplace_back();
    // Cut at the same limit that matches compares to, so an overlong name finds its own record
    // again.
    added.name.assign(name, strnlen(name, sfx_name_limit));
    return added;
}

// The text between the first and last character that `keep` accepts, at most `limit` long.
template <typename Keep>
std::string_view sfx_trimmed(std::string_view text, std::size_t limit, Keep keep)
{
    // The character tests are undefined for negative values, which a plain char can hold.
    const auto kept = [&keep](char c) { return keep(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if(text.begin(), text.end(), kept);
    text.remove_prefix(static_cast<std::size_t>(first - text.begin()));
    // The limit is applied between the two trims, so unwanted characters exposed by the cut are
    // removed as well. Characters inside the text are kept; if none is accepted the result is
    // empty.
    text = text.substr(0, limit);
    const auto last = std::find_if(text.rbegin(), text.rend(), kept);
    text.remove_suffix(static_cast<std::size_t>(last - text.rbegin()));
    return text;
}

int sfx_set_formatted(sfxMod* mod, const char* key, const char* format, auto... values)
{
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return dvSFXBase::setParam(mod, key, text);
}

// A line "[model.effect.mod]" gives its section, found or made; a malformed one gives null.
sfxMod* sfx_section_of_line(std::string_view line)
{
    // A missing separator passes npos down the chain, so one test of close covers all three. In
    // "[grenade.trail.smoke]" the dots are at 8 and 14 and the bracket at 20; a further dot would
    // belong to the mod's name.
    const auto first_dot = line.find('.', 1);
    const auto second_dot = first_dot == std::string_view::npos ? first_dot : line.find('.', first_dot + 1);
    const auto close = second_dot == std::string_view::npos ? second_dot : line.find(']', second_dot + 1);
    if (close == std::string_view::npos)
        return nullptr;
    const std::string model(line.substr(1, first_dot - 1));
    const std::string effect(line.substr(first_dot + 1, second_dot - first_dot - 1));
    const std::string mod(line.substr(second_dot + 1, close - second_dot - 1));
    return dvSFXBase::createMod(model.c_str(), effect.c_str(), mod.c_str());
}

// An entry line "key=value" of the section; comments and lines without "=" store nothing.
void sfx_read_entry(sfxMod* section, const std::string& line)
{
    // Splits at the first equals sign, so later ones stay in the value. Reading line[0] relies on
    // loadTree having skipped empty lines.
    const auto equals = line.find('=');
    if (line[0] == ';' || equals == std::string::npos)
        return;
    const std::string key = line.substr(0, equals);
    dvSFXBase::setParam(section, key.c_str(), line.c_str() + equals + 1);
}

}  // namespace

bool sfxNameData::matches(const char* text) const
{
    // Case is ignored, and names that differ only beyond the limit count as the same.
    return strncasecmp(name.c_str(), text, sfx_name_limit) == 0;
}

sfxMod* dvSFXBase::findMod(const char* model, const char* effect, const char* mod)
{
    if (model == nullptr || effect == nullptr || mod == nullptr)
        return nullptr;
    sfxModel* const in_model = sfx_find_named(sfx_param_tree, model);
    sfxEffect* const in_effect = in_model == nullptr ? nullptr : sfx_find_named(in_model->effects, effect);
    return in_effect == nullptr ? nullptr : sfx_find_named(in_effect->mods, mod);
}

bool dvSFXBase::hasMod(const char* model, const char* effect, const char* mod)
{
    return findMod(model, effect, mod) != nullptr;
}

sfxMod* dvSFXBase::createMod(const char* model, const char* effect, const char* mod)
{
    if (model == nullptr || effect == nullptr || mod == nullptr)
        return nullptr;
    sfxModel& in_model = sfx_find_or_add(sfx_param_tree, model);
    sfxEffect& in_effect = sfx_find_or_add(in_model.effects, effect);
    return &sfx_find_or_add(in_effect.mods, mod);
}

// The returned text belongs to the tree and holds only until that parameter is changed or its list
// grows.
const char* dvSFXBase::findParam(const sfxMod* mod, const char* key)
{
    if (mod == nullptr || key == nullptr)
        return nullptr;
    const sfxParamData* const entry = sfx_find_named(mod->params, key);
    return entry == nullptr ? nullptr : entry->value.c_str();
}

int dvSFXBase::getFloat(const sfxMod* mod, const char* key, float& out)
{
    // A missing key leaves out untouched and still returns 0, so the caller puts its default there
    // first. Text that is not a number gives 0.
    if (const char* const text = findParam(mod, key))
        out = std::strtof(text, nullptr);
    return 0;
}

int dvSFXBase::getInt(const sfxMod* mod, const char* key, int& out)
{
    // Parsed wide and then clamped, so "3000000000" becomes 2147483647 instead of wrapping.
    if (const char* const text = findParam(mod, key))
        out = static_cast<int>(std::clamp(std::strtoll(text, nullptr, 10), static_cast<long long>(INT_MIN),
            static_cast<long long>(INT_MAX)));
    return 0;
}

int dvSFXBase::getInt(const sfxMod* mod, const char* key, uint32_t& out)
{
    // The default passes through the signed type and back unchanged. Stored "-1" reads as
    // 0xffffffff, while text above INT_MAX is clamped to it.
    int value = static_cast<int>(out);
    getInt(mod, key, value);
    out = static_cast<uint32_t>(value);
    return 0;
}

int dvSFXBase::getBool(const sfxMod* mod, const char* key, bool& out)
{
    // Any other stored text, "1" included, reads as false.
    if (const char* const text = findParam(mod, key))
        out = strcasecmp(text, "yes") == 0 || strcasecmp(text, "on") == 0 || strcasecmp(text, "true") == 0;
    return 0;
}

int dvSFXBase::getVector(const sfxMod* mod, const char* key, dvVector& out)
{
    const char* text = findParam(mod, key);
    if (text == nullptr)
        return 0;
    // Accepts the bracketed form that setVector writes as well as bare numbers; "(1, 2" changes x
    // and y and leaves z.
    if (*text == '(')
        ++text;
    // sscanf stops at the first number it cannot read and leaves the rest untouched.
    std::sscanf(text, "%f, %f, %f", &out.x, &out.y, &out.z);  // NOLINT(cert-err34-c)
    return 0;
}

int dvSFXBase::setParam(sfxMod* mod, const char* key, const char* value)
{
    if (mod == nullptr || key == nullptr || value == nullptr)
        return -1;
    // Keys lose everything but letters and digits at their ends, values only blanks and control
    // characters: " size_" becomes "size", and a trailing carriage return goes from the value.
    const std::string_view trimmed_key = sfx_trimmed(key, sfx_name_limit, ::isalnum);
    const std::string_view trimmed_value = sfx_trimmed(value, sfx_value_limit, ::isgraph);
    // A refused value leaves an earlier one in place.
    if (trimmed_key.empty() || trimmed_value.empty())
        return -1;
    // The trimmed view is not null-terminated at its end, but the name search needs a C string.
    const std::string stored_key(trimmed_key);
    sfx_find_or_add(mod->params, stored_key.c_str()).value = trimmed_value;
    return 0;
}

int dvSFXBase::setFloat(sfxMod* mod, const char* key, float value)
{
    // Four significant digits are kept, so 1234.56 is stored as 1235.
    return sfx_set_formatted(mod, key, "%.4g", static_cast<double>(value));
}

int dvSFXBase::setInt(sfxMod* mod, const char* key, int value)
{
    return sfx_set_formatted(mod, key, "%d", value);
}

int dvSFXBase::setBool(sfxMod* mod, const char* key, bool value)
{
    return setParam(mod, key, value ? "yes" : "no");
}

int dvSFXBase::setVector(sfxMod* mod, const char* key, const dvVector& value)
{
    return sfx_set_formatted(mod, key, "(%.3f, %.3f, %.3f)", static_cast<double>(value.x),
        static_cast<double>(value.y), static_cast<double>(value.z));
}

int dvSFXBase::loadTree(std::istream& in)
{
    // Every mod pointer obtained before a load is invalid from here on.
    sfx_param_tree.clear();
    // Entries before the first section, or under a malformed section line, have nowhere to go.
    sfxMod* section = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        // The section is looked up anew at each header, so growth of the lists cannot leave it
        // stale.
        if (line[0] == '[')
            section = sfx_section_of_line(line);
        else if (section != nullptr)
            sfx_read_entry(section, line);
    }
    return 0;
}

int dvSFXBase::saveTree(std::ostream& out)
{
    if (!out)
        return -1;
    for (const sfxModel& model : sfx_param_tree) {
        for (const sfxEffect& effect : model.effects) {
            for (const sfxMod& mod : effect.mods) {
                // A mod without parameters still gets its header and so survives a reload; a model
                // or effect without mods writes nothing.
                out << '[' << model.name << '.' << effect.name << '.' << mod.name << "]\n";
                for (const sfxParamData& entry : mod.params)
                    out << entry.name << '=' << entry.value << '\n';
                out << '\n';
            }
        }
    }
    return 0;
}

sfxMod* sfx_find_mod(const char* model, const char* effect, const char* mod)
{
    return dvSFXBase::findMod(model, effect, mod);
}

const char* sfx_find_param(const sfxMod* mod, const char* key)
{
    return dvSFXBase::findParam(mod, key);
}
