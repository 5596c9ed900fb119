// The pictures the TACTICAL loadout's sub-pages share, loaded with the page and freed with it.
#include "computers/tactical_subpages.h"

#include <initializer_list>

#include "computers/tactical_menus.h"
#include "computers/tactical_panels.h"

SubpageArt subpage_art = {};

namespace {

// Index 0 is the normal picture and 1 the lit one. Taking the array by reference lets the compiler
// reject one of another size.
void load_pair(const char* normal, const char* lit, ui_bitmap (&pair)[2])
{
    ui_bitmap_load(normal, &pair[0]);
    ui_bitmap_load(lit, &pair[1]);
}

}  // namespace

// Also fills the bar pictures the storage panels draw with, so it must run before those panels.
void load_subpage_art()
{
    load_pair("none0.bmp", "none1.bmp", subpage_art.none);
    load_pair("uldall0.bmp", "uldall1.bmp", subpage_art.unload_all);
    load_pair("jetall0.bmp", "jetall1.bmp", subpage_art.jettison_all);
    ui_bitmap_load("slider05.bmp", &tactical_bar_frame);
    ui_bitmap_load("slider06.bmp", &tactical_bar_fill);
    load_category_pictures();
}

void free_subpage_art()
{
    // Must name the same pairs as load_subpage_art; a pair added there needs its entry here, or
    // its pictures are not freed.
    for (ui_bitmap (*pair)[2] : {&subpage_art.none, &subpage_art.unload_all, &subpage_art.jettison_all}) {
        ui_bitmap_free(&(*pair)[0]);
        ui_bitmap_free(&(*pair)[1]);
    }
    ui_bitmap_free(&tactical_bar_frame);
    ui_bitmap_free(&tactical_bar_fill);
    free_category_pictures();
}
