// The fixed texts and bytes of the save file's layout.
#pragma once

#include <cstdint>

inline constexpr const char* save_file_version = "2.00.01";
inline constexpr uint8_t save_file_header_end = 0x1A;
inline constexpr int32_t save_file_format_number = 3;

inline constexpr const char* save_marker_regions = "\n==== REGIONS ====";
inline constexpr const char* save_marker_routes = "\n==== ROUTES ====";
inline constexpr const char* save_marker_contents = "\n==== CONTENTS ====";
inline constexpr const char* save_marker_events = "\n==== EVENTS ====";
inline constexpr const char* save_marker_waypoints = "\n== WAYPOINTS ====";
inline constexpr const char* save_marker_object = "\n==== DYN ====";
inline constexpr const char* save_marker_craft = "\n==== CRAFT ====";

// The byte in front of each entry of a region's contents, and the one that ends them.
inline constexpr uint8_t save_entry_object = 'D';
inline constexpr uint8_t save_entry_craft = 'C';
inline constexpr uint8_t save_entry_end = '$';

// The craft trailer's planet item index when there is none.
inline constexpr uint16_t save_no_planet_item = 0xFFFF;
inline constexpr int save_atv_unit_count = 16;
inline constexpr int save_probe_count = 10;
