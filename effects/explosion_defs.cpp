// specialfx.ini: explosion definitions under the "explosions" sections, a ':' line naming each
// and one component a line ("texture" or "texture,count").
#include <strings.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/file_layer.h"
#include "effects/effect_text.h"
#include "effects/effects_manager.h"
#include "effects/explosions.h"
#include "render/engine_log.h"

// Filled by load_explosion_defs and searched by name when an explosion is made. The explosion
// copies the components, so a later reload does not touch those already running.
std::vector<ExplosionDef> explosion_defs;

namespace {

ExplosionComponent explosion_component(std::string_view line)
{
    ExplosionComponent component;
    const size_t comma = line.find(',');
    // Without a comma the position is npos, and substr then takes the whole line.
    component.texture = std::string(line.substr(0, comma));
    // "flash.dds,3" gives 3 and a line without a comma gives 1. Text that is not a number gives 0,
    // and so no bursts.
    component.count = comma == std::string_view::npos ? 1 : std::atoi(std::string(line.substr(comma + 1)).c_str());
    component.kind = strncasecmp(component.texture.c_str(), "shockwave", 9) == 0 ? ExplosionComponent::kind_shockwave
                                                                                 : ExplosionComponent::kind_flare;
    return component;
}

}  // namespace

std::vector<ExplosionDef> read_explosion_defs(std::string_view text)
{
    std::vector<ExplosionDef> defs;
    std::optional<ExplosionDef> current;
    bool collecting = false;
    for_each_effect_line(text, [&](std::string_view line) {
        if (line.empty() || line[0] == '#')
            return;
        if (line[0] == '[') {
            // The bracket and ten letters need 11 characters, so the comparison stays inside the
            // line. Only the beginning is compared: "[explosions2]" counts too.
            collecting = line.size() > 10 && strncasecmp(line.data() + 1, "explosions", 10) == 0;
            return;
        }
        if (!collecting)
            return;
        if (line[0] == ':') {
            // A definition is stored when the next one begins, the last one after the loop.
            // Component lines before the first name are dropped.
            if (current)
                defs.push_back(std::move(*current));
            current = ExplosionDef{std::string(line.substr(1)), {}};
        } else if (current) {
            current->components.push_back(explosion_component(line));
        }
    });
    if (current)
        defs.push_back(std::move(*current));
    return defs;
}

void load_explosion_defs()
{
    // Cleared before the file is opened, so a failed load leaves no definitions rather than the
    // old ones.
    explosion_defs.clear();
    VfsFile file("specialfx.ini");
    const auto bytes = file.isOpen() ? file.readAll() : std::nullopt;
    if (!bytes) {
        engine_log.write("SpecialFX data file not found!");
        return;
    }
    explosion_defs = read_explosion_defs(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}
