// The record of one object in the save file: a header (model group, type, status, pose) and the
// object record (orders, links, timers, motion, weapons, cargo, relations, script, route lists,
// levels, the person or equipment part, the end marker).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct dynamic;
struct region;
struct save_reader;

// Bytecode buffers made for loaded objects, which point into them.
using saved_scripts = std::vector<std::unique_ptr<uint8_t[]>>;

// What reading a record needs besides the image: the region's anomalies as read (anomaly
// references resolve at once) and the owner of the bytecode buffers.
struct saved_object_context {
    const region& anomalies_of;
    saved_scripts& scripts;
};

void save_write_object_header(std::vector<uint8_t>& out, const dynamic& object);
// Sets the model group by name (loading it when it is not loaded yet) and clears the group member.
bool save_read_object_header(save_reader& in, dynamic& object);

void save_write_dynamic(std::vector<uint8_t>& out, const dynamic& object);
// Fills an object that dynamic::init has set up for its region and the header's type. False when
// the image ends inside the record; a count, length, distance or end marker that cannot be right
// ends the program through the corruption path.
bool save_read_dynamic(save_reader& in, dynamic& object, saved_object_context& context);
