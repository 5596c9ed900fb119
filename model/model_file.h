// Reading a model file into a model tree, for the renderer's preload thread, and readying the
// tree's meshes for drawing on the main thread.
#pragma once

#include <string>

class dvModel;

// The model of the file at `path`, read now through the file layer (by the file's bare name) and
// owned by the caller until model_free. A file that cannot be opened gives an empty, unnamed
// model; a file that cannot be read gives the empty model with the file's name.
dvModel* model_read_file(const char* path);
void model_free(dvModel* model);

// Main thread: loads the material textures and makes the vertex and index buffers of every mesh
// of the tree that has none yet. Meshes are read and built in memory off the main thread; this
// must run before a tree (or a clone of it) is first drawn.
void model_create_device_objects(dvModel& root);

// The key of a node's mesh in the mesh cache: the file name, ':', the mesh names from the root
// down to the node each followed by '.', then "(vertices,faces):renderer".
std::string mesh_cache_key(const dvModel& node, const char* fileName);
