// The group-file and model-file loaders: each builds a group from its file and links it into the
// group chain.
#pragma once

struct object_group;
struct region;

// A group file; with a region, the region's scene, whose members are the region items' objects.
// Null when the file cannot be loaded.
object_group* load_group_file(const char* file_name, region* where);
// A model file; null when it cannot be loaded.
object_group* load_model_file(const char* file_name);

// The mission's objects of the region; the placing of the objects that carry a script.
void mission_load_region_objects(region* where);
void mission_place_scripted(region* where);
