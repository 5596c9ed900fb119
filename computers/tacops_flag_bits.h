// The tactical map's option flags (tacops_flags) and the held keys more than one of its files read.
#pragma once

inline constexpr int tacops_show_labels = 0x1;
inline constexpr int tacops_show_objects = 0x2;
inline constexpr int tacops_show_planet = 0x4;
inline constexpr int tacops_show_grid = 0x8;
inline constexpr int tacops_show_waypoints = 0x10;
inline constexpr int tacops_track_video = 0x40;
inline constexpr int tacops_label_boxes = 0x80;
inline constexpr int tacops_panel_text = 0x400;

inline constexpr int tacops_scan_left_shift = 0x2A;
