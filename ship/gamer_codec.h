// The player record's stored image: 75,626 bytes, little-endian and unpadded, written and read
// field by field from one offset table. Reference slots (the crew table, the lists, the market,
// the jettison buffer, the asset class cache, the systems' power links) are written as 0; a read
// leaves the persons and lists the record owns as they are and clears the borrowed references,
// which the profile loader re-establishes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ship/craft_records.h"

class GAMER_CLASS;

inline constexpr size_t gamer_image_size = 75626;

void gamer_encode(const GAMER_CLASS& record, std::span<uint8_t, gamer_image_size> image);
void gamer_decode(GAMER_CLASS& record, std::span<const uint8_t, gamer_image_size> image);

// The same for one embedded craft or team record.
void fighter_encode(const FC_CLASS& record, std::span<uint8_t, fighter_record_size> image);
void fighter_decode(FC_CLASS& record, std::span<const uint8_t, fighter_record_size> image);
void shuttle_encode(const SC_CLASS& record, std::span<uint8_t, shuttle_record_size> image);
void shuttle_decode(SC_CLASS& record, std::span<const uint8_t, shuttle_record_size> image);
void vehicle_encode(const OC_CLASS& record, std::span<uint8_t, vehicle_record_size> image);
void vehicle_decode(OC_CLASS& record, std::span<const uint8_t, vehicle_record_size> image);
void team_encode(const TEAM_CLASS& record, std::span<uint8_t, team_record_size> image);
void team_decode(TEAM_CLASS& record, std::span<const uint8_t, team_record_size> image);

// Walks a record's offset table (the record's own, with nested records taken whole): the first
// offset at which a field does not start where the one before it ended, or the end when the
// image does not end after the last field; -1 when the table is whole.
long gamer_image_layout_error(const GAMER_CLASS& sample);
long fighter_image_layout_error();
long shuttle_image_layout_error();
long vehicle_image_layout_error();
long team_image_layout_error();
long ship_system_image_layout_error();

// Image offsets of the record's fields that other code reads from a stored image.
inline constexpr size_t gamer_image_clock_offset = 32;
inline constexpr size_t gamer_image_cargo_offset = 38;
inline constexpr size_t gamer_image_power_offset = 966;
inline constexpr size_t gamer_image_finances_offset = 2083;
inline constexpr size_t gamer_image_crew_offset = 4558;
inline constexpr size_t gamer_image_fighters_offset = 5546;
inline constexpr size_t gamer_image_systems_offset = 19466;
inline constexpr size_t gamer_image_shuttles_offset = 22846;
inline constexpr size_t gamer_image_vehicles_offset = 47822;
inline constexpr size_t gamer_image_teams_offset = 74750;
inline constexpr size_t gamer_image_asset_class_cache_offset = 75622;
