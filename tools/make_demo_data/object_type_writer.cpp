// Compiles the readable object-type source (data/tables/objdefs.txt) into objdefs.dat.
//
// One [type] section per type, in type-index order, each with "index = N" to keep the file in
// step with the concrete indices of objclass.txt; "model", "name" and "type_flags" fill the
// type's entry, every other key names an objdef field. The setting "derelict" names the model
// file of the type that objects without energy turn into.
#include "tools/make_demo_data/object_type_writer.h"

#include <cstdio>
#include <limits>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "core/object_type_codec.h"
#include "tools/make_demo_data/table_source.h"

namespace {

// These three tables pair a key of the source text with a pointer to the member it fills, split by
// member type because a member pointer's type includes the type it points to. A plain number field
// needs just a row in the table of its own type, as set_field walks them all; fields of several
// values, and those outside objdef, are matched by name there.
const std::pair<const char*, int32_t objdef::*> int32_fields[] = {
    {"energy", &objdef::energy},
    {"life_ms", &objdef::life_ms},
    {"shield_max", &objdef::shield_max},
    {"hull_max", &objdef::hull_max},
    {"flags", &objdef::flags},
    {"value", &objdef::value},
    {"dormant_ms", &objdef::dormant_ms},
    {"vmax", &objdef::vmax},
    {"vcruise", &objdef::vcruise},
    {"vmin", &objdef::vmin},
    {"jump_time", &objdef::jump_time},
    {"jump_recharge_ms", &objdef::jump_recharge_ms},
    {"service_base", &objdef::service_base},
    {"gun_range", &objdef::gun_range},
    {"gun_charge", &objdef::gun_charge},
    {"reload_ms", &objdef::reload_ms},
    {"acquire_ms", &objdef::acquire_ms},
};

const std::pair<const char*, int16_t objdef::*> int16_fields[] = {
    {"type", &objdef::type},
    {"turret_count", &objdef::turret_count},
    {"gun_count", &objdef::gun_count},
    {"tube_count", &objdef::tube_count},
    {"bay_count", &objdef::bay_count},
    {"pod_count", &objdef::pod_count},
};

const std::pair<const char*, float objdef::*> float_fields[] = {
    {"ground_height", &objdef::ground_height},
    {"min_altitude", &objdef::min_altitude},
    {"ceiling", &objdef::ceiling},
    {"arrive_range", &objdef::arrive_range},
    {"accel", &objdef::accel},
    {"decel", &objdef::decel},
    {"bounce", &objdef::bounce},
    {"min_range", &objdef::min_range},
    {"max_range", &objdef::max_range},
};

// A new type: tag counts uncounted until the first object of the type counts them.
object_type_source new_type()
{
    object_type_source type;
    // These defaults stand only where the section leaves the key out, since read_type runs
    // afterwards and overwrites them. So "gun_count = 0" in the source is not the same as no
    // gun_count line, which leaves -1.
    type.def.ground_height = -1.0f;
    type.def.turret_count = -1;
    type.def.gun_count = -1;
    type.def.tube_count = -1;
    type.def.bay_count = -1;
    type.def.pod_count = -1;
    return type;
}

// Hands the limits of the field's own type to the source reader, so one function serves every
// integer width: for an int16_t field the range passed is -32768 to 32767. The cast below relies
// on that range having been enforced, and the field keeps its old value when reading fails.
template <typename T>
bool set_integer(const SectionSource& source, const SourceEntry& entry, T& field)
{
    long value = 0;
    if (!source.integer(entry, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value))
        return false;
    field = static_cast<T>(value);
    return true;
}

// Stores one "key = value" entry in the type, trying the three tables first and the specially
// handled keys after them. The first match returns, so a key must appear in one place only. A key
// repeated within a section simply overwrites the earlier value.
bool set_field(const SectionSource& source, const SourceEntry& entry, object_type_source& type)
{
    for (const auto& [key, member] : int32_fields) {
        if (entry.key == key)
            return set_integer(source, entry, type.def.*member);
    }
    for (const auto& [key, member] : int16_fields) {
        if (entry.key == key)
            return set_integer(source, entry, type.def.*member);
    }
    for (const auto& [key, member] : float_fields) {
        if (entry.key != key)
            continue;
        // Read as a double and narrowed afterwards, so the member is touched only once the text
        // has been accepted.
        double value = 0;
        if (!source.real(entry, value))
            return false;
        type.def.*member = static_cast<float>(value);
        return true;
    }
    if (entry.key == "subtype")
        return set_integer(source, entry, type.def.subtype);
    if (entry.key == "gun_aim_offset")
        return source.vector3(entry, type.def.gun_aim_offset);
    if (entry.key == "spin")
        return source.integers3(entry, type.def.spin);
    if (entry.key == "rates")
        return source.reals3(entry, type.def.rates);
    if (entry.key == "type_flags")
        return set_integer(source, entry, type.type_flags);
    // The model name is kept as written; find_derelict later compares the setting against this
    // text.
    if (entry.key == "model") {
        type.model_file = entry.value;
        return true;
    }
    if (entry.key == "name") {
        type.display_name = entry.value;
        return true;
    }
    // A misspelt key ends up here and stops the whole step with its line number, rather than
    // leaving a default in place unnoticed.
    return source.fail(entry.line, "unknown key '" + entry.key + "'");
}

// Fills a type that new_type has already given its defaults. "index" is taken out here because it
// is a check on the section's place, not a field; the other keys go to set_field. On failure the
// type may be half filled, and the caller drops the whole list.
bool read_type(const SectionSource& source, const SourceSection& section, size_t position, object_type_source& type)
{
    if (section.name != "type")
        return source.fail(section.line, "expected a [type] section");
    // Starts at -1, which equals no position, so a section without an index fails the check below
    // just as a wrong one does.
    long index = -1;
    for (const SourceEntry& entry : section.entries) {
        if (entry.key == "index") {
            if (!source.integer(entry, 0, std::numeric_limits<uint16_t>::max(), index))
                return false;
        } else if (!set_field(source, entry, type)) {
            return false;
        }
    }
    // Positions count from 0: the third [type] section must say "index = 2". Inserting a section
    // in the middle therefore means renumbering those after it.
    if (index != static_cast<long>(position))
        return source.fail(section.line, "expected index = " + std::to_string(position));
    return true;
}

// Turns the model file name in the setting into a type index, ignoring case. When several types
// share the model, the lowest index wins.
bool find_derelict(const SectionSource& source, const std::vector<object_type_source>& types, uint16_t& derelict)
{
    for (const SourceEntry& entry : source.settings()) {
        if (entry.key != "derelict")
            return source.fail(entry.line, "unknown setting '" + entry.key + "'");
        for (size_t i = 0; i < types.size(); ++i) {
            if (strcasecmp(types[i].model_file.c_str(), entry.value.c_str()) == 0) {
                // The cast loses nothing: read_type has matched each position with an index of at
                // most 65535.
                derelict = static_cast<uint16_t>(i);
                return true;
            }
        }
        return source.fail(entry.line, "no type has the model '" + entry.value + "'");
    }
    // Reached only when there are no settings at all, so there is no source line to name and 0 is
    // passed.
    return source.fail(0, "the setting 'derelict' is missing");
}

}  // namespace

// The types must all be read before find_derelict can search them, and the output is written last,
// so an error in the source text leaves an existing objdefs.dat as it was.
bool write_object_types(const DemoDataDirs& dirs)
{
    SectionSource source;
    if (!source.read(dirs.source / "tables" / "objdefs.txt"))
        return false;
    std::vector<object_type_source> types;
    for (const SourceSection& section : source.sections()) {
        // The type is added with its defaults first and then filled in place, which makes size() -
        // 1 the position of the current section.
        types.push_back(new_type());
        if (!read_type(source, section, types.size() - 1, types.back()))
            return false;
    }
    uint16_t derelict = 0;
    if (!find_derelict(source, types, derelict))
        return false;
    std::vector<uint8_t> image;
    if (!objdefs_encode_image(types, derelict, image)) {
        std::fprintf(stderr, "objdefs.txt: the types do not fit objdefs.dat\n");
        return false;
    }
    return write_table_file(dirs.out / "objdefs.dat", image);
}
