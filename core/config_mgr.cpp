/*
 * Keeps the typed settings and input bindings in memory tables and moves them to and from an ini
 * file. Loading walks both tables, hands each binding text to the binding parser and pushes each
 * setting text through the typed setter for its type; saving turns the stored values back into
 * text. Getters and setters share one look-up by name, which ignores the section. The tables and
 * the path have to be in place before a load, and saving is refused until init has run.
 */
#include "core/config_mgr.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <strings.h>

#include "core/diagnostics.h"
#include "platform/profile/private_profile.h"

CustomizedConfig config_mgr;

namespace {

// Indexed by ConfigLevel, so the order of the words has to follow the values 0 to 3.
constexpr const char* level_words[] = {"NONE", "LOW", "MEDIUM", "HIGH"};

void upper_case(char* text)
{
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// Takes the number at the start of the text and ignores what follows: "12abc" gives 12, text
// without a number gives 0. Values outside the int range are clamped, so "3000000000" gives
// 2147483647.
int leading_int(const char* text)
{
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// A value that is not a finite number reads as 0, as text that is no number does.
double leading_real(const char* text)
{
    const double value = std::strtod(text, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// Expects upper-case text. Words outside this list read as false, and so do numbers other than
// "1", such as "2".
bool bool_word(const char* upper)
{
    return std::strcmp(upper, "TRUE") == 0 || std::strcmp(upper, "YES") == 0 ||
        std::strcmp(upper, "ON") == 0 || std::strcmp(upper, "1") == 0;
}

// Expects upper-case text; an unknown word falls through to level_none.
int level_word(const char* upper)
{
    if (std::strcmp(upper, "HIGH") == 0)
        return level_high;
    if (std::strcmp(upper, "MEDIUM") == 0)
        return level_medium;
    if (std::strcmp(upper, "LOW") == 0)
        return level_low;
    return level_none;
}

// Five significant digits, fixed or exponent form without trailing zeros; a whole number keeps
// one decimal place ("2.0") so that the file shows it is a real.
std::string float_text(double value)
{
    char text[64];
    // Five digits limit what survives a save: 1234.56 is written as "1234.6" and 100000 as
    // "1e+05". The "n" and "N" in the search below keep "inf" and "nan" from gaining a decimal
    // place.
    std::snprintf(text, sizeof text, "%.5g", value);
    if (!std::strpbrk(text, ".eEnN"))
        std::strcat(text, ".0");
    return text;
}

std::string bounded_name(const char* text)
{
    std::string name = text ? text : "";
    if (name.size() > config_name_limit)
        name.resize(config_name_limit);
    return name;
}

}  // namespace

// The command tables have no initialisers in the class, so they would hold indeterminate values
// without this.
ConfigMgr::ConfigMgr()
{
    std::memset(key_commands_, 0, sizeof key_commands_);
    std::memset(joystick_buttons_, 0, sizeof joystick_buttons_);
    std::memset(gamepad_buttons_, 0, sizeof gamepad_buttons_);
    std::memset(mouse_buttons_, 0, sizeof mouse_buttons_);
    std::memset(pad_buttons_, 0, sizeof pad_buttons_);
}

ConfigMgr::~ConfigMgr()
{
    // Runs in the destructor body, while input_ and the other members still exist.
    releaseInput();
}

CustomizedConfig::~CustomizedConfig() = default;

// Fixes the full path now, so a later change of working directory does not move the file. If the
// directory cannot be read, the bare name is kept and resolves at each use. The tables come before
// load, which walks them, and initialised_ is set first because load may call save, which refuses
// to run without it.
bool ConfigMgr::init(const char* file_name, const ConfigBinding* bindings, int binding_count,
    const SettingDefault* defaults, int default_count, bool parse_modifiers)
{
    parse_modifiers_ = parse_modifiers;
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    path_ = error ? std::string(file_name) : (directory / file_name).string();
    setSettingTable(defaults, default_count);
    setBindingTable(bindings, binding_count);
    initialised_ = true;
    return load();
}

bool ConfigMgr::fileExists() const
{
    struct stat info;
    return stat(path_.c_str(), &info) == 0;
}

// Fills the tables first and looks for the file afterwards, so the defaults are in memory even
// when false is returned. Settings fall back to default_text, not to their current value, so
// loading again drops unsaved changes.
bool ConfigMgr::load()
{
    // An unreadable file reads as empty: every value takes its default.
    platform::ProfileFile file;
    file.read(path_.c_str());
    char text[config_text_size];
    for (ConfigBinding& binding : bindings_) {
        // The text in the binding row is the fallback for a key the file does not have.
        file.get(binding.section, binding.key, binding.text, text, sizeof text);
        parseBinding(binding.command, text);
    }
    for (ConfigSetting& setting : settings_) {
        file.get(setting.section.c_str(), setting.name.c_str(), setting.default_text.c_str(), text,
            sizeof text);
        storeFromText(setting, text);
    }
    if (!fileExists()) {
        // Before init there is no file to look for; a first run has none yet and writes the
        // defaults.
        if (!initialised_)
            return false;
        debug_log_file_not_found(path_.c_str());
        // Has to follow the loops above: save writes the values they have just stored.
        if (!save())
            return false;
    }
    // The setters called through storeFromText have marked the store dirty, although it now
    // matches the file.
    dirty_ = false;
    return true;
}

// Upper-cases a copy so that the word tests need only one spelling; strings keep their case. The
// value is stored by name through the public setters, which take the first match, so setting names
// have to be unique across all sections, ignoring case. A setting of type none stays without a
// value.
void ConfigMgr::storeFromText(ConfigSetting& setting, const char* text)
{
    char upper[config_text_size];
    std::snprintf(upper, sizeof upper, "%s", text);
    if (setting.type != config_type_string)
        upper_case(upper);
    const char* name = setting.name.c_str();
    switch (setting.type) {
    case config_type_bool: setBool(name, bool_word(upper)); break;
    case config_type_int: setInt(name, leading_int(upper)); break;
    case config_type_float: setFloat(name, leading_real(upper)); break;
    case config_type_level: setLevel(name, level_word(upper)); break;
    case config_type_string: setString(name, upper); break;
    default: break;
    }
}

// The counterpart of storeFromText. It does not look at has_value, so a number never set is
// written as 0.
std::string ConfigMgr::valueText(const ConfigSetting& setting) const
{
    switch (setting.type) {
    case config_type_bool: return setting.int_value ? "TRUE" : "FALSE";
    case config_type_int: return std::to_string(setting.int_value);
    case config_type_float: return float_text(setting.float_value);
    case config_type_level:
        // setLevel stores any int, so the range is checked here before it indexes level_words.
        if (setting.int_value < level_none || setting.int_value > level_high)
            return level_words[level_none];
        return level_words[setting.int_value];
    case config_type_string: return setting.text_value;
    default: return "";
    }
}

// Each failing step returns false and leaves dirty_ as it was, so the caller can still see that
// changes are unsaved.
bool ConfigMgr::save()
{
    if (!initialised_)
        return false;
    // Creates an empty file first, so that the read below has something to open on a first run.
    if (!fileExists()) {
        FILE* file = std::fopen(path_.c_str(), "wb");
        if (!file)
            return false;
        std::fclose(file);
    }
    // One pass: every value set as a single write would set it, the file replaced once.
    platform::ProfileFile file;
    // Stops before the write, so contents that could not be read are not replaced.
    if (!file.read(path_.c_str()))
        return false;
    for (const ConfigBinding& binding : bindings_)
        file.set(binding.section, binding.key, binding.text);
    for (const ConfigSetting& setting : settings_)
        file.set(setting.section.c_str(), setting.name.c_str(), valueText(setting).c_str());
    if (!file.write(path_.c_str()))
        return false;
    dirty_ = false;
    return true;
}

bool ConfigMgr::writeHeader(FILE* file) const
{
    if (!file)
        return false;
    std::fputs("; Game Configuration File\n", file);
    std::fputs(";\n; A binding names a key, optionally after SHIFT+, CTRL+ and ALT+, or an input:\n",
        file);
    std::fputs("; MBUTTON00-MBUTTON07, BUTTON 1-BUTTON 128, XBOX A, XBOX B, XBOX X, XBOX Y,\n", file);
    std::fputs("; XBOX LB, XBOX RB, XBOX LT, XBOX RT, XBOX START, XBOX BACK, XBOX LTHUMB, XBOX RTHUMB\n",
        file);
    std::fputs(";\n; Key names:\n", file);
    int column = 0;
    // Lists the named codes, 16 to a line, each line opened with ";" to keep it a comment. With 40
    // names there are two full lines and one of 8, which needs the closing line break after the
    // loop; with 32 column is back at 0 and no blank line is added.
    for (int code = 1; code < 256; ++code) {
        const char* name = key_name(code);
        if (!*name)
            continue;
        if (column == 0)
            std::fputs(";", file);
        std::fprintf(file, " %s", name);
        if (++column == 16) {
            std::fputs("\n", file);
            column = 0;
        }
    }
    if (column != 0)
        std::fputs("\n", file);
    return true;
}

// A linear search that returns the first match, or null for a null or unknown name. The pointer
// goes stale when setSettingTable replaces the table.
const ConfigSetting* ConfigMgr::findSetting(const char* name) const
{
    if (!name)
        return nullptr;
    for (const ConfigSetting& setting : settings_) {
        if (strcasecmp(setting.name.c_str(), name) == 0)
            return &setting;
    }
    return nullptr;
}

ConfigSetting* ConfigMgr::findSetting(const char* name)
{
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is legal because the object is not const here.
    return const_cast<ConfigSetting*>(std::as_const(*this).findSetting(name));
}

int ConfigMgr::getType(const char* name) const
{
    const ConfigSetting* setting = findSetting(name);
    return setting ? setting->type : config_type_none;
}

// A setting of another type, or one without a value yet, reads like a missing one; the other
// getters follow the same rule.
bool ConfigMgr::getBool(const char* name) const
{
    const ConfigSetting* setting = findSetting(name);
    return setting && setting->type == config_type_bool && setting->has_value &&
        setting->int_value != 0;
}

int ConfigMgr::getInt(const char* name) const
{
    const ConfigSetting* setting = findSetting(name);
    if (!setting || setting->type != config_type_int || !setting->has_value)
        return 0;
    return setting->int_value;
}

double ConfigMgr::getFloat(const char* name) const
{
    const ConfigSetting* setting = findSetting(name);
    if (!setting || setting->type != config_type_float || !setting->has_value)
        return 0.0;
    return setting->float_value;
}

int ConfigMgr::getLevel(const char* name) const
{
    const ConfigSetting* setting = findSetting(name);
    if (!setting || setting->type != config_type_level || !setting->has_value)
        return level_none;
    return setting->int_value;
}

// Returns null, not an empty text, when there is no value. The pointer lasts only until the
// setting is changed or the table is replaced.
const char* ConfigMgr::getString(const char* name) const
{
    const ConfigSetting* setting = findSetting(name);
    if (!setting || setting->type != config_type_string || !setting->has_value)
        return nullptr;
    return setting->text_value.c_str();
}

// Shared first step of the setters. It returns the entry to write, or null when the name is
// unknown or the entry has another type, so a setter neither adds a setting nor changes an
// established type. An entry of type none takes the type of the first setter that reaches it.
ConfigSetting* ConfigMgr::typedEntry(const char* name, int type)
{
    dirty_ = true;
    ConfigSetting* setting = findSetting(name);
    if (!setting || (setting->type != config_type_none && setting->type != type))
        return nullptr;
    setting->type = type;
    setting->has_value = true;
    return setting;
}

void ConfigMgr::setBool(const char* name, bool value)
{
    if (ConfigSetting* setting = typedEntry(name, config_type_bool))
        setting->int_value = value ? 1 : 0;
}

void ConfigMgr::setInt(const char* name, int value)
{
    if (ConfigSetting* setting = typedEntry(name, config_type_int))
        setting->int_value = value;
}

void ConfigMgr::setFloat(const char* name, double value)
{
    if (ConfigSetting* setting = typedEntry(name, config_type_float))
        setting->float_value = value;
}

void ConfigMgr::setLevel(const char* name, int value)
{
    if (ConfigSetting* setting = typedEntry(name, config_type_level))
        setting->int_value = value;
}

void ConfigMgr::setString(const char* name, const char* value)
{
    // Null is stored as an empty text, and getString then returns that text instead of null.
    if (ConfigSetting* setting = typedEntry(name, config_type_string))
        setting->text_value = value ? value : "";
}

// Replaces all settings and their values; the new entries read as unset until load or a setter
// fills them. A count of zero or less gives an empty table and leaves defaults untouched.
void ConfigMgr::setSettingTable(const SettingDefault* defaults, int count)
{
    settings_.assign(static_cast<size_t>(count > 0 ? count : 0), ConfigSetting{});
    for (size_t i = 0; i < settings_.size(); ++i) {
        ConfigSetting& setting = settings_[i];
        setting.section = bounded_name(defaults[i].section);
        setting.type = defaults[i].type;
        setting.name = bounded_name(defaults[i].name);
        setting.default_text = defaults[i].default_text ? defaults[i].default_text : "";
    }
}

void ConfigMgr::setBindingTable(const ConfigBinding* bindings, int count)
{
    // Copies the rows, but section and key remain pointers, so the strings behind them have to
    // outlive this table.
    bindings_.assign(bindings, bindings + (count > 0 ? count : 0));
}
