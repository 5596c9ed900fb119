// The market the player trades at: the one of the base the ship is at.
#include "ship/gamer.h"
#include "ship/markets.h"

void GAMER_CLASS::setMarket(int base)
{
    // A base without a market (out of the chart) leaves the player without one, so nothing is
    // bought from a market that is not there.
    if (base < 0 || static_cast<size_t>(base) >= markets.size()) {
        market = nullptr;
        marketLevel = 0;
        return;
    }
    market = &markets[static_cast<size_t>(base)];
    market_update_prices(*market);
    marketLevel = static_cast<int32_t>(market->price_level);
}
