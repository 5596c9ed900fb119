#include "terrain/pte_place_texts.h"

#include <cstdio>

#include "core/text_table.h"
#include "terrain/pte_interface.h"

// TODO(stand-in): the planet's site, map-zone and scene names are not read yet; every place is
// unnamed.
const char* pte_site_text_at(const vec3d& position, char separator)
{
    (void)position;
    (void)separator;
    return "";
}

const char* pte_mzone_name_at(const vec3d& position)
{
    (void)position;
    return "";
}

const char* pte_scene_name_at(const vec3d& position)
{
    (void)position;
    return "";
}

const char* pte_local_time_text(const region* where, double x, double y)
{
    static char text[48];
    int minutes = 0;
    if (!pte_local_time(where, x, y, minutes))
        return "";
    constexpr int minutes_per_hour = 60;
    std::snprintf(text, sizeof text, "%02d:%02d %s", minutes / minutes_per_hour, minutes % minutes_per_hour,
                  text_lookup("INFO_LOCAL"));
    return text;
}
