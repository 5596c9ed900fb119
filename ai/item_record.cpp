/*
 * Turns an item manager's state into its saved-game record and back. Saving writes the nonzero
 * shot counts as entries, then a fixed tail of hand, stance and animation state. Loading reads the
 * whole record into temporaries, checks it, and only then changes the manager, so a refused record
 * leaves the manager as it was. The tail has no field tags, so the write order in save and the
 * read order in read_fields must stay the same.
 */
#include "ai/item_record.h"

#include <bit>
#include <cstdio>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/table_codec.h"
#include "model/dv_model.h"

namespace {

// An entry's mode from mode_count on names the magazine of mode - mode_count: older readers drop
// such entries, and a record without them loads with empty magazines, as before they were kept.
constexpr int record_modes = 2 * dvItemMgr::mode_count;
// One entry for each kind, mode and table at most: 37 * 8 = 296.
constexpr int record_entry_max = dvItemMgr::kind_count * record_modes;
constexpr size_t record_entry_bytes = 8;
// Eight four-byte values, six flag bytes and two more four-byte values: 32 + 6 + 8 = 46. It must
// change with the tail that save writes, because load checks the remaining length against it.
constexpr size_t record_tail_bytes = 46;

struct record_entry {
    int16_t kind;
    int16_t mode;
    int32_t shots;
};

void write_f32(std::vector<uint8_t>& out, float value)
{
    write_u32(out, std::bit_cast<uint32_t>(value));
}

// The action codes leave a gap at 3, so a plain range test would let an undefined state through.
bool record_action_valid(int32_t action)
{
    return action >= ITEM_READY && action <= ITEM_RELOAD_RAISE && action != 3;
}

void record_drop_log(const record_entry& entry)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Equipment record: entry kind %d mode %d dropped\n", entry.kind, entry.mode);
}

}  // namespace

// A struct rather than free functions, because dvItemMgr names it as a friend to open its private
// fields.
struct item_record_codec {
    // Holds the tail until it has been checked. The flags are, by index, lowered, throwing, busy,
    // dying, dead and hands allowed, the order save writes them in.
    struct fields {
        int32_t death_count;
        int32_t current;
        float energy_clock;
        float put_away_time;
        float draw_time;
        float lowered_timer;
        int32_t gait;
        int32_t stance;
        uint8_t flags[6];
        int32_t animation;
        int32_t action;
    };

    using shot_table = int[dvItemMgr::kind_count][dvItemMgr::mode_count];

    // Must skip exactly what write_entries skips; otherwise the stored count would not match the
    // entries and the tail would be read from the wrong place.
    static int16_t count_entries(const shot_table& shots)
    {
        int16_t count = 0;
        for (const auto& row : shots)
            for (const int n : row)
                count = static_cast<int16_t>(count + (n != 0 ? 1 : 0));
        return count;
    }

    // first_mode tells the two tables apart in the stream: the magazine of mode 2 is written as
    // mode 4 + 2 = 6, and apply takes the 4 off again.
    static void write_entries(std::vector<uint8_t>& out, const shot_table& shots, int first_mode)
    {
        for (int kind = 0; kind < dvItemMgr::kind_count; ++kind)
            for (int mode = 0; mode < dvItemMgr::mode_count; ++mode)
                if (shots[kind][mode] != 0) {
                    write_i16(out, static_cast<int16_t>(kind));
                    write_i16(out, static_cast<int16_t>(first_mode + mode));
                    write_i32(out, shots[kind][mode]);
                }
    }

    // The player's own kit (the one whose sounds play) tells the debug log what its magazines hold.
    static void log_magazines(const dvItemMgr& m, const char* what)
    {
        if (debug_log == nullptr || debug_level < 2 || !m.sounds_on_)
            return;
        for (int kind = 0; kind < dvItemMgr::kind_count; ++kind)
            for (int mode = 0; mode < dvItemMgr::mode_count; ++mode)
                if (m.loaded_[kind][mode] != 0)
                    std::fprintf(debug_log, "Kit %s: %d in the magazine of kind %d mode %d\n", what,
                                 m.loaded_[kind][mode], kind, mode);
    }

    static void save(std::vector<uint8_t>& out, const dvItemMgr& m)
    {
        log_magazines(m, "saved");
        write_i16(out, static_cast<int16_t>(count_entries(m.carried_) + count_entries(m.loaded_)));
        write_entries(out, m.carried_, 0);
        write_entries(out, m.loaded_, dvItemMgr::mode_count);
        write_i32(out, m.death_count_);
        write_i32(out, m.current_);
        write_f32(out, m.energy_clock_);
        write_f32(out, m.put_away_time_);
        write_f32(out, m.draw_time_);
        write_f32(out, m.lowered_timer_);
        write_i32(out, m.gait_);
        write_i32(out, m.stance_);
        for (const bool flag : {m.lowered_, m.throwing_, m.busy_, m.dying_, m.dead_, m.hands_allowed_})
            write_u8(out, flag ? 1 : 0);
        write_i32(out, m.animation_);
        write_i32(out, m.action_);
    }

    static fields read_fields(table_cursor& in)
    {
        fields f{};
        f.death_count = read_i32(in);
        f.current = read_i32(in);
        f.energy_clock = read_f32(in);
        f.put_away_time = read_f32(in);
        f.draw_time = read_f32(in);
        f.lowered_timer = read_f32(in);
        f.gait = read_i32(in);
        f.stance = read_i32(in);
        for (uint8_t& flag : f.flags)
            flag = read_u8(in);
        f.animation = read_i32(in);
        f.action = read_i32(in);
        return f;
    }

    // Saves from before the manager kept its hand state wrote the put-away and draw times as 0;
    // a manager never has them at 0.
    static bool in_range(const fields& f)
    {
        // A NaN time fails as well, since comparing it with 0 gives false. The value -1, which a
        // new manager starts with, passes for the held kind, gait, stance and animation.
        return f.put_away_time > 0.0f && f.draw_time > 0.0f && f.death_count >= 1 && f.death_count <= 4 &&
               f.current >= -1 && f.current < dvItemMgr::kind_count && f.gait >= -1 && f.gait <= GAIT_DIE &&
               f.stance >= -1 && f.stance <= STANCE_PRONEDIVE && record_action_valid(f.action) && f.animation >= -1;
    }

    static void apply(dvItemMgr& m, const fields& f, const std::vector<record_entry>& entries)
    {
        // Zero counts are not in the record, so shots left from set-up must be cleared first or
        // they would survive the load.
        for (shot_table* table : {&m.carried_, &m.loaded_})
            for (auto& row : *table)
                for (int& shots : row)
                    shots = 0;
        for (const record_entry& entry : entries) {
            if (entry.mode < dvItemMgr::mode_count)
                m.carried_[entry.kind][entry.mode] = entry.shots;
            else
                m.loaded_[entry.kind][entry.mode - dvItemMgr::mode_count] = entry.shots;
        }
        m.death_count_ = f.death_count;
        // Comes before the stored hand fields are assigned, so that the saved values are the ones
        // that remain.
        m.hold(f.current);
        m.energy_clock_ = f.energy_clock;
        m.put_away_time_ = f.put_away_time;
        m.draw_time_ = f.draw_time;
        m.lowered_timer_ = f.lowered_timer;
        m.gait_ = f.gait;
        m.stance_ = f.stance;
        m.lowered_ = f.flags[0] != 0;
        m.throwing_ = f.flags[1] != 0;
        m.busy_ = f.flags[2] != 0;
        m.dying_ = f.flags[3] != 0;
        m.dead_ = f.flags[4] != 0;
        m.hands_allowed_ = f.flags[5] != 0;
        // Readiness is not stored: the hands are ready, as set-up leaves them, and an action under
        // way (a draw after a reload or a put-away) ends by setting it again.
        m.action_ = f.action;
        m.animation_ = -1;
        // Needs the stance and the throwing and dying flags already restored, since they decide
        // how the track plays. Without a track or a body model the animation stays at -1.
        restart_animation(m, f.animation);
        m.attachGear();
        log_magazines(m, "restored");
    }

    static void restart_animation(dvItemMgr& m, int32_t track)
    {
        if (track < 0 || m.body_model_ == nullptr)
            return;
        // Jumps, prone dives, throws and deaths get play mode 0, other tracks mode 1.
        const bool once = m.stance_ == STANCE_JUMP || m.stance_ == STANCE_PRONEDIVE || m.throwing_ || m.dying_;
        m.animation_ = track;
        m.body_model_->setAnimation(track, once ? 0 : 1);
        m.body_model_->setFrame(0);
    }

    static item_record_result load(table_cursor& in, dvItemMgr& m)
    {
        const int16_t count = read_i16(in);
        if (in.failed || count < 0 || count > record_entry_max)
            return item_record_result::corrupt;
        // Two entries, for example, need 2 * 8 + 46 = 62 bytes still in the stream.
        if (in.remaining() < static_cast<size_t>(count) * record_entry_bytes + record_tail_bytes) {
            // Cut short: the stream ends here, nothing of the record is read.
            in.failed = true;
            return item_record_result::corrupt;
        }
        std::vector<record_entry> entries;
        bool negative = false;
        for (int i = 0; i < count; ++i) {
            record_entry entry{};
            entry.kind = read_i16(in);
            entry.mode = read_i16(in);
            entry.shots = read_i32(in);
            // Kind and mode become table indexes in apply, so an entry outside the tables is
            // dropped here, and its shot count cannot refuse the record.
            if (entry.kind < 0 || entry.kind >= dvItemMgr::kind_count || entry.mode < 0 || entry.mode >= record_modes) {
                record_drop_log(entry);
                continue;
            }
            // Only carried shots may hold the unlimited mark; -999 in a magazine counts as
            // negative and refuses the record.
            const bool unlimited = entry.shots == ITEM_UNLIMITED && entry.mode < dvItemMgr::mode_count;
            negative = negative || (entry.shots < 0 && !unlimited);
            entries.push_back(entry);
        }
        // Read even when a negative count has already decided the result, so that the cursor
        // stands behind the record and the rest of the save can be read.
        const fields f = read_fields(in);
        if (negative || !in_range(f))
            return item_record_result::re_equip;
        apply(m, f, entries);
        return item_record_result::loaded;
    }
};

void item_record_save(std::vector<uint8_t>& out, const dvItemMgr& items)
{
    item_record_codec::save(out, items);
}

item_record_result item_record_load(table_cursor& in, dvItemMgr& items)
{
    return item_record_codec::load(in, items);
}
