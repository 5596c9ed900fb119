#include "model/model_file.h"

#include "model/dv_model.h"

// TODO(stand-in): model files are not read yet (meshes, animation and the file format come with
// the model code), so no model is made and the preload registry stays empty.
dvModel* model_read_file(const char* path)
{
    return nullptr;
}

// TODO(stand-in): frees what model_read_file made; it makes nothing yet.
void model_free(dvModel* model)
{
}

// TODO(stand-in): the reader is not built yet; a tree read from a file stays empty.
int dvModel::read(table_cursor& in, const char* fileName, const char* textureOverride)
{
    return 0;
}

bool dvModel::load(const char* fileName, const char* textureOverride)
{
    return false;
}
