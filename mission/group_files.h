// The group-file loader: a region's scene, or a group checked for find_group, from its file.
#pragma once

#include <cstdint>
#include <span>

struct object_group;
struct region;

// A group file read through the file layer: with a region it becomes the region's scene, linked
// into the group chain, its instances standing for the region's items; without one the file is
// only read and checked, and null returned. Null for a file that is not a group file or is
// damaged. A missing file, an unknown model member or an item left without an object ends the
// game (exit code 1).
object_group* load_group_file(const char* file_name, region* where);
// The same from a whole file image held in memory.
object_group* load_group_image(std::span<const uint8_t> image, const char* file_name, region* where);

// The placing of the region's objects that carry a script.
void mission_place_scripted(region* where);
