// A region's contents block of the save file: its anomalies, its TIOs and its objects, free
// objects as 'D' entries and the player's craft slots as 'C' entries with their trailer.
#pragma once

#include <cstdint>
#include <vector>

#include "mission/saved_object.h"
#include "objects/slot_image.h"

struct region;
struct saved_world;
struct lock_record;

// Numbers the region's anomalies from 1 in list order and writes the block.
void save_write_contents(std::vector<uint8_t>& out, region& where);

// Reads the block of `where` into the staged world without touching the region. False when the
// image ends inside the block.
bool save_read_contents(saved_world& world, region& where);

// Pointers neither go into a slot's image nor come out of it: every pointer word is 0.
class saved_slot_pointer_rule : public slot_pointer_rule {
public:
    uint32_t store(size_t offset, const void* pointer) const override;
    void* load(size_t offset, uint32_t stored) const override;
};
