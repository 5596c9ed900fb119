// The player record, reached through `gamer`.
#pragma once

#include <cstdint>

class AssetClass;
struct Market;

// TODO(stand-in): only the game data, the market and the members the top loop uses; the
// capital-ship subsystem builds the rest of the record.
class GAMER_CLASS {
public:
    // A new, empty record; loads the game data tables.
    GAMER_CLASS();

    // 0 when the current profile was loaded; non-zero when there is no usable profile.
    int loadCurrentProfile();

    // Reads the line files (systems, items, navigation chart and texts, sound texts, launch
    // bases, loadouts) in this order and stops at the first that fails, returning its result
    // (1); then the weapon and gear definitions, whose failures are only logged, and builds the
    // markets. 0 when every line file loaded. Tables already loaded are kept where their loaders
    // keep them.
    int loadGameData();
    // Frees the game data tables; the gear profiles and the markets stay.
    void unloadGameData();

    void newGame(int scenario);

    // The game clock in minutes.
    uint32_t getClock() const { return clock; }

    // Stock and price of an item at the current market; 0 without a market or for an item
    // that does not trade (outside 0-460).
    int32_t marketStock(int item) const;
    int32_t marketPrice(int item) const;
    // Adds delta to the item's stock at the current market, the sum kept within
    // 0..market_stock_limit; returns the new stock (0 without a market or for an item that does
    // not trade).
    int32_t marketAddStock(int item, int32_t delta);

    int status = 0;
    int gameMode = 0;  // 2: instant action
    int instantAction = 0;
    char assetModel[32] = {};
    uint32_t clock = 0;         // game minutes
    Market* market = nullptr;   // the market of the base the record is at
};

inline constexpr int game_mode_instant_action = 2;

extern GAMER_CLASS* gamer;

// The asset class whose name equals the player record's asset model (without regard to case);
// null without a player record or such a class.
const AssetClass* player_asset_class();
