// The asset classes of assets.ini.
#pragma once

// TODO(stand-in): only the load the start-up calls; the game data issue builds the table.
class AssetManager {
public:
    // True when the file was read.
    bool load(const char* file_name);
};

extern AssetManager asset_manager;
