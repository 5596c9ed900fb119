// The trees the preload thread read, searched by the upper-case base name of a model file.
#pragma once

class dvModel;

// The first registered tree whose name is the file's base name (the name up to its first '.',
// in any case); null when the preload has not read it. Searched under the model-list lock, so
// that an append of the preload thread cannot overlap it.
const dvModel* find_registered_model(const char* fileName);
