/*
 * Keeps a stock and price table for each chart base, moves the price levels with time and carries
 * the tables through the profile. Set-up draws the stocks and derives prices from the base's
 * level; drift then changes only the level, so prices follow when market_update_prices is called.
 * Restocking changes stocks and leaves prices alone. A market finds its base through base_index,
 * which must be set before stocks or prices are computed. Restoring starts from freshly built
 * markets and overlays the saved records by base name.
 */
#include "ship/markets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "core/data_error_log.h"
#include "core/item_defs.h"
#include "core/launch_bases.h"
#include "core/nav_chart.h"
#include "core/random_float.h"
#include "ship/gamer.h"

std::vector<Market> markets;

namespace {

constexpr int special_goods_first = 416;
constexpr int special_goods_last = 434;
constexpr int special_device_first = 435;
constexpr int special_device_last = 444;

constexpr int stock_limit_min = 2;
constexpr int stock_limit_max = 50000;
constexpr float random_range = 32767.0f;

constexpr float price_level_floor = 10.0f;
constexpr float price_level_ceiling = 475.0f;

constexpr float reset_minutes_min = 3600.0f;
constexpr float reset_minutes_spread = 7200.0f;

// Special devices show up only after the first three days of a game: the clock counts game
// minutes from 1 January 1970 with 1030 added to the year, and games start on 04/04/3035 21:00.
constexpr int64_t game_start_minute = 18544140;
// One minute short of three days (3 * 1440 = 4320); as the test is strictly greater, devices
// become possible at minute 4320.
constexpr int64_t special_device_delay = 4319;

struct RestockRange {
    int first;
    int last;
    int min;
    int max;
};

// Items 345-348 and those from 435 on are in no range, so the general restocking never touches
// them. The special devices have their own pass in market_restock.
constexpr std::array<RestockRange, 10> restock_ranges = {{
    {0, 41, 100, 5000},
    {42, 82, 100, 2500},
    {83, 94, 100, 1000},
    {95, 256, 50, 500},
    {257, 289, 100, 1000},
    {290, 344, 50, 500},
    {349, 361, 10, 100},
    {362, 391, 25, 100},
    {392, 415, 100, 1000},
    {special_goods_first, special_goods_last, 100, 1000},
}};

// Name length, name, then price level, base index, stocks and prices.
constexpr std::size_t record_body_bytes = 4 + 4 + 2 * 4 * market_slot_count;
// Launch-base names are at most 16 characters; anything far longer is damage.
constexpr std::size_t market_name_limit = 255;

bool is_special_good(int item)
{
    return item >= special_goods_first && item <= special_goods_last;
}

bool is_special_device(int item)
{
    return item >= special_device_first && item <= special_device_last;
}

int32_t clamp_stock(int64_t stock)
{
    return static_cast<int32_t>(std::clamp<int64_t>(stock, 0, market_stock_limit));
}

const NavBase* base_of(const Market& market)
{
    if (market.base_index < 0 || market.base_index >= static_cast<int32_t>(nav_bases.size()))
        return nullptr;
    return &nav_bases[static_cast<std::size_t>(market.base_index)];
}

bool favoured(const ItemDef& item, const NavBase& base)
{
    return std::strcmp(item.typeCode(), base.typeCode()) == 0;
}

// The favoured item type sells 10 points below the level, every other type 10 above.
int32_t item_price(const ItemDef& item, const NavBase& base, float level)
{
    const double factor = favoured(item, base) ? -10.0 : 10.0;
    // An item priced 250 at level 100 costs 225 where its type is favoured and 275 elsewhere.
    // Fractions are cut off, and the clamp keeps the result within what an int32_t can hold.
    const double price = std::trunc(static_cast<double>(item.price) * (factor + level) / 100.0);
    return static_cast<int32_t>(std::clamp(price, -2147483648.0, 2147483647.0));
}

int initial_stock(const ItemDef& item, const NavBase& base)
{
    // The division by 10 comes first and drops the remainder: a maximum of 95 at supply level 0
    // gives 9 * 10 = 90. The limit bounds the draw, so the stock itself may be lower than 2.
    const int limit = std::clamp(item.maxInventory() / 10 * (base.supplyLevel() + 10), stock_limit_min, stock_limit_max);
    // A large limit is drawn in two parts, for 50000 one of 32767 and one of 17233.
    if (limit > 32767)
        return static_cast<int>(random_float(random_range) + random_float(static_cast<float>(limit - 32767)));
    return static_cast<int>(random_float(static_cast<float>(limit)));
}

// The values renewed at set-up and at every reset, drawn in this order.
void start_reset_cycle(Market& market)
{
    // The flag is set for one remainder in three. The countdown is 3600 minutes plus a draw scaled
    // to 7200, so between 2.5 and 7.5 days.
    market.reset_flag = game_rand() % 3 == 0 ? 1 : 0;
    market.reset_countdown = static_cast<int32_t>(reset_minutes_min + random_float(reset_minutes_spread));
    market.drift_value = random_float(1.0f);
}

bool special_devices_due()
{
    if (gamer == nullptr)
        return false;
    return static_cast<int64_t>(gamer->getClock()) - game_start_minute > special_device_delay;
}

// Bytes are written one by one, low byte first, so the profile does not depend on the machine's
// byte order.
void write_u16(std::ostream& out, uint16_t value)
{
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.write(bytes, sizeof bytes);
}

void write_u32(std::ostream& out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    out.write(bytes, sizeof bytes);
}

uint32_t u32_at(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool read_exact(std::istream& in, void* destination, std::size_t count)
{
    in.read(static_cast<char*>(destination), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// One record body into the market; false when its values cannot be right.
bool read_record(const unsigned char* body, Market& market)
{
    // The level is at byte 0, the base index at 4, the stocks at 8 and the prices at 8 + 4 * 464 =
    // 1864.
    const float level = std::bit_cast<float>(u32_at(body));
    const auto base_index = static_cast<int32_t>(u32_at(body + 4));
    // Tested before anything is stored, so a refused record leaves the market as it was. A level
    // that is not finite would spoil every later price.
    if (!std::isfinite(level) || base_index < 0 || base_index >= nav_base_count)
        return false;
    market.price_level = level;
    market.base_index = base_index;
    const unsigned char* stocks = body + 8;
    const unsigned char* prices = stocks + 4 * market_slot_count;
    for (int i = 0; i < market_slot_count; ++i) {
        // Negative stocks and prices become 0, and stocks are also held to the upper limit, so a
        // single odd number does not refuse the record.
        market.stock[i] = clamp_stock(static_cast<int32_t>(u32_at(stocks + 4 * i)));
        market.price[i] = std::max(0, static_cast<int32_t>(u32_at(prices + 4 * i)));
    }
    return true;
}

// Reads records until the closing length 0; false when the data ends early or is damaged.
bool read_records(std::istream& in)
{
    std::vector<unsigned char> body(record_body_bytes);
    std::string name;
    for (;;) {
        unsigned char length_bytes[2];
        if (!read_exact(in, length_bytes, sizeof length_bytes))
            return false;
        const std::size_t length = length_bytes[0] | length_bytes[1] << 8;
        if (length == 0)
            return true;
        if (length > market_name_limit)
            return false;
        name.resize(length);
        // The body is read before the name is looked up, so skipping an unknown base leaves the
        // stream at the next record.
        if (!read_exact(in, name.data(), length) || !read_exact(in, body.data(), body.size()))
            return false;
        const int index = launch_base_index(name);
        if (index < 0 || static_cast<std::size_t>(index) >= markets.size())
            continue;
        // Works on a copy because the record has no drift value, reset flag or countdown; those
        // keep the values markets_init drew.
        Market restored = markets[static_cast<std::size_t>(index)];
        if (!read_record(body.data(), restored))
            return false;
        markets[static_cast<std::size_t>(index)] = restored;
    }
}

}  // namespace

void markets_init()
{
    // Cleared before the test, so missing item definitions leave no markets rather than old ones.
    markets.clear();
    if (item_defs == nullptr)
        return;
    markets.resize(nav_bases.size());
    for (std::size_t i = 0; i < markets.size(); ++i) {
        Market& market = markets[i];
        market.base_index = static_cast<int32_t>(i);
        // A price bias of 3 starts the market at 130 percent.
        market.price_level = 100.0f + 10.0f * static_cast<float>(nav_bases[i].priceBias());
        market_stock_init(market);
    }
}

void market_stock_init(Market& market)
{
    const NavBase* base = base_of(market);
    if (base == nullptr || item_defs == nullptr)
        return;
    for (int i = 0; i < market_item_count; ++i) {
        if (!base->specialGoods() && is_special_good(i)) {
            market.stock[i] = 0;
            market.price[i] = 0;
            continue;
        }
        const ItemDef& item = item_defs[i];
        int stock = initial_stock(item, *base);
        // Types the base does not favour start with a quarter more, rounded down but at least 1: a
        // stock of 10 becomes 12.
        if (!favoured(item, *base))
            stock = std::max(1, stock * 5 / 4);
        // A special device has a price from the start but no stock. Its stock draw is made all the
        // same, and leaving it out would shift the random numbers that follow.
        market.stock[i] = is_special_device(i) ? 0 : stock;
        market.price[i] = item_price(item, *base, market.price_level);
    }
    start_reset_cycle(market);
}

void market_update_prices(Market& market)
{
    const NavBase* base = base_of(market);
    if (base == nullptr || item_defs == nullptr)
        return;
    for (int i = 0; i < market_item_count; ++i) {
        const bool offered = base->specialGoods() || !is_special_good(i);
        market.price[i] = offered ? item_price(item_defs[i], *base, market.price_level) : 0;
    }
}

void market_drift(Market& market, int minutes)
{
    const float step = random_float(4.0f) - 2.0f;
    // The step lies between -2 and 2 and is scaled by a second draw of up to minutes / 720, so an
    // hour moves the level by at most about 0.17.
    market.price_level += step * random_float(static_cast<float>(minutes) / 720.0f);
    // A level past either bound is drawn anew near it, 7 to 14 at the bottom and 475 to 525 at the
    // top, rather than pinned to the bound.
    if (market.price_level < price_level_floor)
        market.price_level = 7.0f + random_float(7.0f);
    else if (market.price_level > price_level_ceiling)
        market.price_level = price_level_ceiling + random_float(50.0f);
    market.reset_countdown -= minutes;
    if (market.reset_countdown < 1)
        start_reset_cycle(market);
}

void markets_tick(int minutes)
{
    for (Market& market : markets)
        market_drift(market, minutes);
}

void market_restock(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= markets.size())
        return;
    Market& market = markets[static_cast<std::size_t>(index)];
    const NavBase* base = base_of(market);
    // Without a valid base the special goods are skipped, but the ordinary ranges are still
    // restocked.
    const bool special_goods = base != nullptr && base->specialGoods();
    for (const RestockRange& range : restock_ranges) {
        if (range.first == special_goods_first && !special_goods)
            continue;
        for (int i = range.first; i <= range.last; ++i) {
            int delta = range.min + static_cast<int>(random_float(static_cast<float>(range.max - range.min)));
            // One remainder in four turns the delivery into a loss. The sum is made in 64 bits and
            // clamped, so the stock stops at 0 or at the limit instead of wrapping.
            if (game_rand() % 4 == 3)
                delta = -delta;
            market.stock[i] = clamp_stock(static_cast<int64_t>(market.stock[i]) + delta);
        }
    }
    if (!special_devices_due())
        return;
    // At most one device arrives per restocking. Missing devices are tried in item order with a
    // chance of about one in ten each, so earlier ones come up sooner.
    for (int i = special_device_first; i <= special_device_last; ++i) {
        if (market.stock[i] == 0 && random_float(1.0f) < 0.1f) {
            market.stock[i] = 1;
            return;
        }
    }
}

void markets_save(std::ostream& out)
{
    const std::size_t named = launch_base_defs.empty() ? 0 : launch_base_defs.size() - 1;
    for (std::size_t i = 0; i < markets.size() && i < named; ++i) {
        const std::string& name = launch_base_defs[i].name;
        // An empty name would write length 0, which the reader takes as the end of all records.
        if (name.empty() || name.size() > market_name_limit)
            continue;
        const Market& market = markets[i];
        write_u16(out, static_cast<uint16_t>(name.size()));
        out.write(name.data(), static_cast<std::streamsize>(name.size()));
        write_u32(out, std::bit_cast<uint32_t>(market.price_level));
        write_u32(out, static_cast<uint32_t>(market.base_index));
        for (const int32_t stock : market.stock)
            write_u32(out, static_cast<uint32_t>(stock));
        for (const int32_t price : market.price)
            write_u32(out, static_cast<uint32_t>(price));
    }
    write_u16(out, 0);
}

bool markets_restore(std::istream& in)
{
    // The markets must exist first, as read_records overlays existing entries and skips bases that
    // have none.
    markets_init();
    if (read_records(in))
        return true;
    log_fatal_error("Market records of the profile are damaged");
    // Records ahead of the damaged one were already applied, so everything is built again to avoid
    // a mix.
    markets_init();
    return false;
}
