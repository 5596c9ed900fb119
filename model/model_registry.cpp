/*
 * Searches the preloaded model trees by base name under the list lock, and calls a file missing
 * only once models_preloaded is set.
 */
#include "model/model_registry.h"

#include "model/dv_model.h"
#include "render/loader_threads.h"

const dvModel* find_registered_model(const char* fileName)
{
    if (fileName == nullptr)
        return nullptr;
    const dvModel* found = nullptr;
    model_list_lock.enter();
    for (const dvModel* model : model_registry) {
        if (model_base_names_equal(model->name.c_str(), fileName)) {
            found = model;
            break;
        }
    }
    model_list_lock.leave();
    return found;
}

bool model_file_missing(const char* fileName)
{
    // The flag is tested before the search, so an unfinished preload answers false without taking
    // the lock.
    return fileName != nullptr && models_preloaded && find_registered_model(fileName) == nullptr;
}
