#include "core/asset_manager.h"

AssetManager asset_manager;

// TODO(stand-in): assets.ini is not read yet.
bool AssetManager::load(const char* file_name)
{
    (void)file_name;
    return true;
}
