// Asset classes parsed from a text for the player-record tests.
#pragma once

#include <cstdio>

#include "core/asset_manager.h"
#include "ship/gamer.h"

namespace test_support {

// Parses the classes and resolves their craft lists, as loading the file does.
inline void parse_asset_classes(const char* text)
{
    asset_manager.parse(text);
    for (int i = 0; i < asset_manager.count(); ++i)
        const_cast<AssetClass*>(asset_manager.get(i))->resolveCrafts(asset_manager);
}

// Parses the classes and makes the record command the first of them.
inline void command_first_asset_class(GAMER_CLASS& record, const char* text)
{
    parse_asset_classes(text);
    std::snprintf(record.assetModel, sizeof record.assetModel, "%s", asset_manager.get(0)->name());
}

}  // namespace test_support
