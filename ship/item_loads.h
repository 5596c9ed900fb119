// What the stores, the transporter's stage and the craft's stores share about item loads.
#pragma once

#include <array>
#include <cstdint>

// The fuels whose capacity and starting stock are an asset FUEL value, by that value's kind:
// reactor fuel, cloak fuel, shield fuel.
struct fuel_capacity_item {
    int item;
    int fuel_kind;
};
inline constexpr std::array<fuel_capacity_item, 3> asset_fuel_items{{{71, 1}, {58, 2}, {67, 3}}};

// The load units one unit of the item takes; 0 without the items table or for an item outside it.
int item_unit_load(int item);

// The whole units of `unit` load each that do not fit when `load` must go into `free`; an item
// without load always fits.
int32_t units_beyond(int64_t load, int64_t free, int unit);

// A removal's shortfall: held + n when that is negative, else 0.
int32_t removal_shortfall(int32_t held, int32_t n);

// Changes a 16-bit count by n less the overflow already found, never past the count's range.
// Returns the overflow with what the count could not take; `change` is what was added.
int32_t change_count(int16_t& count, int32_t n, int32_t overflow, int32_t& change);
