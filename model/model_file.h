// Reading a model file into a model tree, for the renderer's preload thread.
#pragma once

class dvModel;

// A model read whole from the file at `path` (the load-now form), owned by the caller and
// given back with model_free; null when it cannot be read.
dvModel* model_read_file(const char* path);
void model_free(dvModel* model);
