// The pages the multi-function displays show, each drawn into its display's rectangle (pixels,
// already shrunk by the display's frame) with the clip rectangle set by the display.
#pragma once

struct frame3d;

// First display.
void craft_status_page_draw(int left, int right, int top, int bottom);
void scanning_page_draw(int left, int right, int top, int bottom, bool manifest);
void power_page_draw(int left, int right, int top, int bottom);
void crew_page_draw(int left, int right, int top, int bottom);
void support_craft_page_draw(int left, int right, int top, int bottom);
void career_page_draw(int left, int right, int top, int bottom);
// The real-time map's filter list, rows downward from (x, y).
void rtm_filter_page_draw(int x, int y);

// Second display.
void radar_page_draw(int left, int right, int top, int bottom, const frame3d& camera);
void waypoint_page_draw(int left, int right, int top, int bottom);
void route_page_draw(int left, int right, int top, int bottom);
void location_page_draw(int left, int right, int top, int bottom);
void probe_page_draw(int left, int right, int top, int bottom);
