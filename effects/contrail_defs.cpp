// contrails.ini: six-line records tuning the laser contrails of one model each.
#include <strings.h>

#include <cstdlib>
#include <string>

#include "core/file_layer.h"
#include "effects/contrails.h"
#include "effects/effect_text.h"
#include "effects/effects_manager.h"
#include "render/engine_log.h"

std::vector<ContrailDef> contrail_defs;

namespace {

constexpr int contrail_fields = 6;

// Text that atof can't read as a number gives 0, so a malformed line never rejects its record.
float field_number(const std::string& field)
{
    return static_cast<float>(std::atof(field.c_str()));
}

ContrailDef contrail_record(const std::string (&fields)[contrail_fields])
{
    return {fields[0], fields[1], fields[2], field_number(fields[3]), field_number(fields[4]), field_number(fields[5])};
}

}  // namespace

std::vector<ContrailDef> read_contrail_defs(std::string_view text)
{
    std::vector<ContrailDef> defs;
    std::string fields[contrail_fields];
    int next = 0;
    for_each_effect_line(text, [&](std::string_view line) {
        // Skipping here leaves next alone, so a comment may sit between the six lines of a record.
        // An empty line passed to this callback still fills a field.
        if (!line.empty() && line[0] == '#')
            return;
        fields[next++] = std::string(line);
        if (next == contrail_fields) {
            defs.push_back(contrail_record(fields));
            next = 0;
        }
    });
    return defs;
}

void load_contrail_defs()
{
    // Clearing first means a missing or unreadable file leaves no definitions, and laser contrails
    // then keep their built-in textures and sizes.
    contrail_defs.clear();
    VfsFile file("contrails.ini");
    const auto bytes = file.isOpen() ? file.readAll() : std::nullopt;
    if (!bytes) {
        engine_log.write("Contrails data file not found!");
        return;
    }
    contrail_defs = read_contrail_defs(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// The pointer refers into contrail_defs and lasts only until the next load replaces the table. Of
// duplicate names the earliest record wins.
const ContrailDef* find_contrail_def(const std::string& name)
{
    for (const ContrailDef& def : contrail_defs) {
        if (strcasecmp(def.name.c_str(), name.c_str()) == 0)
            return &def;
    }
    return nullptr;
}
