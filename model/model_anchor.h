// The handle through which particle emitters follow a model tree: it outlives the tree for as
// long as an emitter still holds it, so an emitter whose model has gone keeps its last place
// instead of reading freed memory.
#pragma once

#include <cstdint>

class dvModel;

class ModelAnchor {
public:
    explicit ModelAnchor(dvModel* root) : model(root) {}
    ModelAnchor(const ModelAnchor&) = delete;
    ModelAnchor& operator=(const ModelAnchor&) = delete;

    // One more emitter follows the model.
    void addRef() { ++count; }
    // An emitter lets go; the anchor is deleted once its model is gone and nobody follows.
    void release();
    // The model goes; the anchor is deleted at once when nobody follows.
    void detach();

    dvModel* model = nullptr;  // null once the model is gone
    int32_t count = 0;
};
