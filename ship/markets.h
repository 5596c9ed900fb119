// The markets of the chart's bases: stock and price of every tradeable item at each base, a
// price level that drifts with the game clock, restocking when a craft docks, and the market
// part of the player profile.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

// Items 0-460 trade; the last three places of each list stay 0.
inline constexpr int market_item_count = 461;
inline constexpr int market_slot_count = 464;
inline constexpr int32_t market_stock_limit = 0x3FFFFFFF;

struct Market {
    float price_level = 100.0f;  // percent, drifts within 7-525
    int32_t stock[market_slot_count] = {};
    int32_t price[market_slot_count] = {};
    int32_t base_index = 0;      // into nav_bases
    float drift_value = 0.0f;    // renewed at each reset
    uint8_t reset_flag = 0;      // renewed at each reset
    int32_t reset_countdown = 0; // game minutes to the next reset
};

// One market per chart base, market i for base i.
extern std::vector<Market> markets;

// Builds one market per chart base with its initial stock and prices. No markets when there are
// no bases or no item definitions.
void markets_init();

// Initial stock and prices of the market's base; draws the reset values.
void market_stock_init(Market& market);

// Recomputes every price from the price level.
void market_update_prices(Market& market);

// Lets the price level drift for the elapsed game minutes and counts down to the next reset.
void market_drift(Market& market, int minutes);

// market_drift on every market.
void markets_tick(int minutes);

// Restocks market index (nothing when there is no such market). Special devices appear only
// once the player record's clock is past the first days of a game.
void market_restock(int index);

// The markets' part of the profile, little-endian: per market the base's launch-base name
// (uint16 length and the bytes), the price level, the base index, the stocks and the prices;
// then a uint16 0. Markets whose base has no launch-base name are left out, since they could not
// be found again.
void markets_save(std::ostream& out);

// Rebuilds the markets, then reads the records written by markets_save into the markets of the
// launch bases they name; records of unknown bases are skipped. False, with a logged line and
// freshly built markets, when the data ends early or a record is damaged.
bool markets_restore(std::istream& in);
