/*
 * Turns a position on the loaded planet into the short texts that name the site, zone and scene
 * there, and a region's clock into "HH:MM". The three place queries work alike: texts_lookup hands
 * back the record found last while it still contains the position, and otherwise searches anew,
 * pausing after a failed search. The query then formats that record into the buffer of its own
 * cache and returns a pointer into it. The caches hold plain pointers to planet records, so
 * pte_clear_zone_caches has to run before those records are freed.
 */
#include "terrain/pte_place_texts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/frame_clock.h"
#include "core/race_names.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "terrain/pte_interface.h"
#include "terrain/zone_queries.h"

namespace {

constexpr int texts_retry_ms = 1000;
constexpr size_t texts_size = 96;

// The record a text query found last, and how long a failed query waits before searching again.
template <typename Record>
struct texts_cache {
    const Record* found = nullptr;
    // Starts at the full wait, so even the first query counts down before it searches.
    int retry_ms = texts_retry_ms;
    char text[texts_size] = {};
};

texts_cache<pte_site> texts_site;
texts_cache<pte_mzone> texts_mzone;
texts_cache<pte_scene_placement> texts_scene;

void texts_upper(char* text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char* c = text; *c != '\0'; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

const char* texts_race_code(const char* name)
{
    return race_abbrev(race_from_name(name));
}

const char* texts_caste_code(const char* name)
{
    return caste_abbrev(caste_from_name(name));
}

// The cached record while it still holds the position, else a new search once the wait is over;
// null (and "NONE" for the caller) otherwise.
template <typename Record, typename Contains, typename Find>
const Record* texts_lookup(texts_cache<Record>& cache, const vec3d& position, Contains contains, Find find)
{
    // The predicate gets a null record until a first search succeeds and after a cache clear, so
    // it has to accept null.
    if (contains(cache.found, position, pte_planet))
        return cache.found;
    // The wait shrinks by one frame per call, so it assumes one call a frame: at 16 ms a frame, 63
    // calls return null and the 64th searches. A success leaves the wait at 0, so the search after
    // leaving a place runs at once.
    if (cache.retry_ms > 0) {
        cache.retry_ms = frame_ms < cache.retry_ms ? cache.retry_ms - frame_ms : 0;
        return nullptr;
    }
    const Record* const found = find(position, pte_planet);
    if (found == nullptr) {
        cache.retry_ms = texts_retry_ms;
        return nullptr;
    }
    cache.found = found;
    return found;
}

// The scene's name with the placement's bracketed race and caste codes, upper case, without a
// leading "SCENE_" or "SITE_".
void texts_scene_name(char* text, size_t size, const pte_scene_placement& placement)
{
    // Brackets, slash and terminator take 4 of the 16 bytes, which leaves 12 for the two codes;
    // snprintf cuts anything longer. A caste without a race is not shown.
    char codes[16] = "";
    if (placement.race[0] != '\0') {
        const bool caste = placement.caste[0] != '\0';
        std::snprintf(codes, sizeof codes, "[%s%s%s]", texts_race_code(placement.race), caste ? "/" : "",
                      caste ? texts_caste_code(placement.caste) : "");
    }
    std::snprintf(text, size, "%s%s", placement.scene->name, codes);
    // Upper case comes first so that a prefix written in small letters is recognised too.
    texts_upper(text);
    constexpr size_t scene_prefix = 6;
    constexpr size_t site_prefix = 5;
    size_t skip = 0;
    if (std::strstr(text, "SCENE_") != nullptr)
        skip = scene_prefix;
    else if (std::strstr(text, "SITE_") != nullptr)
        skip = site_prefix;
    // Source and target overlap, hence memmove; the extra byte carries the terminator.
    // "SITE_HILL[AB]" with a skip of 5 becomes "HILL[AB]".
    std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

}  // namespace

const char* pte_site_text_at(const vec3d& position, char separator)
{
    const pte_site* const site = texts_lookup(texts_site, position, pte_site_contains, pte_find_site_at);
    if (site == nullptr)
        return "NONE";
    // Built anew on each call, even for a cached record, so a changed separator shows at once.
    std::snprintf(texts_site.text, sizeof texts_site.text, "%s%c%s", texts_race_code(site->race), separator,
                  texts_caste_code(site->caste));
    return texts_site.text;
}

const char* pte_mzone_name_at(const vec3d& position)
{
    const pte_mzone* const zone = texts_lookup(texts_mzone, position, pte_mzone_contains, pte_find_mzone_at);
    if (zone == nullptr)
        return "NONE";
    std::snprintf(texts_mzone.text, sizeof texts_mzone.text, "%s", zone->name);
    texts_upper(texts_mzone.text);
    return texts_mzone.text;
}

const char* pte_scene_name_at(const vec3d& position)
{
    const pte_scene_placement* const placement =
        texts_lookup(texts_scene, position, pte_scene_contains, pte_find_scene_at);
    if (placement == nullptr)
        return "NONE";
    texts_scene_name(texts_scene.text, sizeof texts_scene.text, *placement);
    return texts_scene.text;
}

void pte_clear_zone_caches()
{
    // The waits are left as they are; a query still counts down what remains before it searches.
    texts_site.found = nullptr;
    texts_mzone.found = nullptr;
    texts_scene.found = nullptr;
}

void pte_local_time_text(const region* where, char* out, size_t size, double x, double y)
{
    if (size == 0)
        return;
    out[0] = '\0';
    constexpr int minutes_per_hour = 60;
    int minutes = 0;
    if (where == nullptr || where->entry_item == nullptr) {
        std::snprintf(out, size, "%s", text_lookup("INFO_NO_PLANET"));
    } else if (pte_local_time(where, x, y, minutes)) {
        // 754 minutes print as 12:34.
        std::snprintf(out, size, "%02d:%02d %s", minutes / minutes_per_hour, minutes % minutes_per_hour,
                      text_lookup("INFO_LOCAL"));
        // The first colon is the one between hours and minutes, even if the looked-up word has its
        // own; null when a small buffer cut the text before it.
        char* const colon = std::strchr(out, ':');
        if (blink_on != 0 && colon != nullptr)
            *colon = ' ';
    } else {
        std::snprintf(out, size, "--- : --- %s", text_lookup("INFO_LOCAL"));
    }
}
