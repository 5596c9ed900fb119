#include "scene/picture_viewer.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the picture viewer and the galaxy map are not built yet; each request and key
// is only recorded, and the viewer's keys that close it do close it.
uint8_t picture_viewer_open = 0;

void picture_pages_show(const char* prefix, const char* suffix, int count, int page_height)
{
    (void)suffix;
    (void)page_height;
    record_call({"picture_pages_show", nullptr, nullptr, count, prefix, {}});
}

void picture_viewer_key(int code)
{
    record_call({"picture_viewer_key", nullptr, nullptr, code, nullptr, {}});
    if (code == 35 || code == 135)
        picture_viewer_open = 0;
}

void galaxy_map_show()
{
    record_call({"galaxy_map_show", nullptr, nullptr, 0, nullptr, {}});
}

// TODO(stand-in): no page is drawn while the viewer is not built.
void picture_viewer_draw() {}
