/*
 * Turns mission source text into two byte images. assemble_mission splits the text into lines and
 * hands each line's words to one mission_compiler, which either fills the open block or treats
 * them as a new directive. Everything is gathered in mission_parts first, because the images hold
 * counts and offsets that are settled only when the whole source has been read. images() then lays
 * down a zeroed header and appends the sections, and each section stores its own start in that
 * header. Names resolve as lines are read, so a definition has to stand above its uses.
 */
#include "tools/data_writers/mission_source.h"

#include <array>
#include <map>
#include <memory>
#include <sstream>

#include "core/table_codec.h"
#include "tools/data_writers/script_assembler.h"

namespace {

// string_table_image fills the first four bytes of an entry with the text's offset and leaves the
// other sixteen zero.
constexpr size_t string_entry_bytes = 20;
// Three 32-bit section offsets come first: debris at 0, signals at 4 and steps at 8. The region
// slots follow, four bytes each, so region 2 has its slot at 12 + 8 = 20.
constexpr size_t region_slots_at = 12;

struct object_source {
    int64_t region = 0;
    // While the object's block is open this holds only the part that follows the five texts;
    // end_block replaces it with the whole record.
    std::vector<uint8_t> record;  // everything before the bytecode length
    std::vector<uint8_t> code;
};

struct debris_source {
    int64_t item = 0;
    int64_t region = 0;
    std::vector<std::array<int64_t, 5>> entries;  // first to fifth member
};

struct step_source {
    // Kept in stored order: id, region, four signals at 2 to 5, three minutes at 6 to 8.
    std::array<int64_t, 10> values{};  // the log-entry count last
    std::vector<int64_t> log;
};

struct mission_parts {
    int64_t region_count = 0;
    std::vector<std::string> texts{""};  // entry 0 has no text
    std::vector<object_source> objects;
    // A region with its wing records, which are already in file form.
    std::vector<std::pair<int64_t, std::vector<std::vector<uint8_t>>>> generators;
    std::vector<debris_source> debris;
    // One item per distinct key, in order of first appearance, with its due and period pairs.
    std::vector<std::pair<int64_t, std::vector<std::pair<int64_t, int64_t>>>> signals;
    std::vector<step_source> steps;
};

enum class block_kind { none, object, generators, debris };

class mission_compiler {
public:
    bool line(const std::vector<std::string>& words, std::string& error);
    bool finish(std::string& error);
    mission_images images() const;

private:
    using keys = std::map<std::string, std::string>;
    bool split_keys(const std::vector<std::string>& words, size_t from, keys& out, std::string& error) const;
    bool key(const keys& given, const char* name, int64_t fallback, int64_t& value, std::string& error) const;
    bool list(const keys& given, const char* name, size_t count, std::vector<int64_t>& values,
              std::string& error) const;
    bool top_level(const std::vector<std::string>& words, std::string& error);
    bool object_start(const std::vector<std::string>& words, std::string& error);
    bool object_line(const std::vector<std::string>& words, std::string& error);
    bool wing(const std::vector<std::string>& words, std::string& error);
    bool signal(const std::vector<std::string>& words, std::string& error);
    bool step(const std::vector<std::string>& words, std::string& error);
    bool end_block(std::string& error);

    // Holds defined numbers and text indices together. Text names are kept with a leading "@", so
    // a define and a text of the same name do not clash.
    std::map<std::string, int64_t> names_;
    mission_parts parts_;
    block_kind open_ = block_kind::none;
    // Made by object_start and released by end_block, so it exists only while an object block is
    // open.
    std::unique_ptr<script_assembler> script_;
    std::array<std::string, 5> texts_;
    // The six bytes before the texts: script id and class reference. They wait here because the
    // texts are stored right after them but arrive on a later line.
    std::vector<uint8_t> fields_;
};

// The length leaves out the closing zero: "AB" becomes 2, the two characters and a zero, five
// bytes in all. An empty text still takes three bytes.
void put_text(std::vector<uint8_t>& out, const std::string& text)
{
    write_u16(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    write_u8(out, 0);
}

bool mission_compiler::split_keys(const std::vector<std::string>& words, size_t from, keys& out,
                                  std::string& error) const
{
    for (size_t i = from; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        if (equals == std::string::npos) {
            error = "expected key=value, got \"" + words[i] + "\"";
            return false;
        }
        // The split is at the first equals sign, so a value may contain another one. A repeated
        // key keeps its last value.
        out[words[i].substr(0, equals)] = words[i].substr(equals + 1);
    }
    return true;
}

// An absent key succeeds with the fallback, while a key that is present has to parse. This lets
// the directives chain their reads with || and stop at the first error.
bool mission_compiler::key(const keys& given, const char* name, int64_t fallback, int64_t& value,
                           std::string& error) const
{
    const auto found = given.find(name);
    value = fallback;
    if (found == given.end() || assembler_value(found->second, names_, value))
        return true;
    error = std::string("bad value for ") + name + ": \"" + found->second + "\"";
    return false;
}

// A comma-separated list of exactly `count` values (any count when count is 0); zeros when absent.
bool mission_compiler::list(const keys& given, const char* name, size_t count, std::vector<int64_t>& values,
                            std::string& error) const
{
    // An absent list skips the count check below but still has the full length, which the
    // fixed-size records and the copies in step() rely on.
    values.assign(count, 0);
    const auto found = given.find(name);
    if (found == given.end())
        return true;
    values.clear();
    std::istringstream items(found->second);
    std::string item;
    // A trailing comma adds no item, so "1,2," gives two values. An empty list gives none, which
    // passes only when count is 0.
    while (std::getline(items, item, ',')) {
        int64_t value = 0;
        if (!assembler_value(item, names_, value)) {
            error = std::string("bad value in ") + name + ": \"" + item + "\"";
            return false;
        }
        values.push_back(value);
    }
    if (count != 0 && values.size() != count) {
        error = std::string(name) + " takes " + std::to_string(count) + " values";
        return false;
    }
    return true;
}

bool mission_compiler::object_start(const std::vector<std::string>& words, std::string& error)
{
    keys given;
    int64_t id = 0;
    if (words.size() < 2 || !assembler_value(words[1], names_, id)) {
        error = "object takes its script id first";
        return false;
    }
    int64_t region = 0, type = 0, class_ref = 0, shield = 100, hull = 100, cloaked = 0, race = 0, side = 0;
    std::vector<int64_t> levels;
    if (!split_keys(words, 2, given, error) || !key(given, "region", 0, region, error) ||
        !key(given, "type", 0, type, error) || !key(given, "class", 0, class_ref, error) ||
        !key(given, "shield", 100, shield, error) || !key(given, "hull", 100, hull, error) ||
        !key(given, "cloaked", 0, cloaked, error) || !key(given, "race", 0, race, error) ||
        !key(given, "side", 0, side, error) || !list(given, "levels", 4, levels, error))
        return false;
    // put_objects visits only regions 0 to region_count - 1, so an object elsewhere would be left
    // out of the file. The count starts at 0, so an object above the regions line is refused.
    if (region < 0 || region >= parts_.region_count) {
        error = "object region outside the regions given";
        return false;
    }
    parts_.objects.push_back({region, {}, {}});
    fields_.clear();
    write_u16(fields_, static_cast<uint16_t>(id));
    write_i32(fields_, static_cast<int32_t>(class_ref));
    // Stored after the texts, 12 bytes in all: shield, hull, four levels, cloaked, 16-bit type,
    // race, side and a zero. The casts keep the low bits, so a type of -1 is stored as 0xFFFF.
    std::vector<uint8_t>& tail = parts_.objects.back().record;
    write_u8(tail, static_cast<uint8_t>(shield));
    write_u8(tail, static_cast<uint8_t>(hull));
    for (const int64_t level : levels)
        write_u8(tail, static_cast<uint8_t>(level));
    write_u8(tail, static_cast<uint8_t>(cloaked));
    write_u16(tail, static_cast<uint16_t>(type));
    write_u8(tail, static_cast<uint8_t>(race));
    write_u8(tail, static_cast<uint8_t>(side));
    write_u8(tail, 0);
    // The array is shared by successive objects; without this, an object with no texts line would
    // take over the texts of the one before.
    texts_ = {};
    script_ = std::make_unique<script_assembler>(names_);
    open_ = block_kind::object;
    return true;
}

// Whatever does not begin with "texts" is passed to the script assembler. The texts line may stand
// anywhere in the block, and a second one replaces the first, because end_block is what writes
// them out.
bool mission_compiler::object_line(const std::vector<std::string>& words, std::string& error)
{
    if (words.empty() || words[0] != "texts")
        return script_->add(words, error);
    if (words.size() != 6) {
        error = "texts takes five texts";
        return false;
    }
    for (size_t i = 0; i < texts_.size(); ++i)
        texts_[i] = words[i + 1];
    return true;
}

// Encodes the wing at once as 22 bytes: two 32-bit numbers, four 16-bit ones, three single bytes,
// the mask byte and a last 16-bit number.
bool mission_compiler::wing(const std::vector<std::string>& words, std::string& error)
{
    keys given;
    int64_t interval = 0, word = 0, chance = 0, race = 0, caste = 0, object_class = 0, mask = 0, extra = 0;
    std::vector<int64_t> bytes;
    if (!split_keys(words, 1, given, error) || !key(given, "interval", 0, interval, error) ||
        !key(given, "word", 0, word, error) || !key(given, "chance", 0, chance, error) ||
        !key(given, "race", 0, race, error) || !key(given, "caste", 0, caste, error) ||
        !key(given, "class", 0, object_class, error) || !key(given, "mask", 0, mask, error) ||
        !key(given, "extra", 0, extra, error) || !list(given, "bytes", 3, bytes, error))
        return false;
    std::vector<uint8_t> record;
    write_i32(record, static_cast<int32_t>(interval));
    write_i32(record, static_cast<int32_t>(word));
    write_u16(record, static_cast<uint16_t>(chance));
    write_u16(record, static_cast<uint16_t>(race));
    write_u16(record, static_cast<uint16_t>(caste));
    write_u16(record, static_cast<uint16_t>(object_class));
    for (const int64_t b : bytes)
        write_u8(record, static_cast<uint8_t>(b));
    write_u8(record, static_cast<uint8_t>(mask));
    write_u16(record, static_cast<uint16_t>(extra));
    // The last generator is the open one: top_level pushes it before it opens the block, and
    // line() calls this only while that block is open.
    parts_.generators.back().second.push_back(record);
    return true;
}

bool mission_compiler::signal(const std::vector<std::string>& words, std::string& error)
{
    keys given;
    int64_t k = 0, due = 0, period = 0;
    if (!split_keys(words, 1, given, error) || !key(given, "key", 0, k, error) || !key(given, "due", 0, due, error) ||
        !key(given, "period", 0, period, error))
        return false;
    // Signals with the same key share one record even when other keys stand between them. Keys 5,
    // 7, 5 give two records, the first holding two pairs in source order.
    for (auto& [existing, pairs] : parts_.signals) {
        if (existing == k) {
            pairs.emplace_back(due, period);
            return true;
        }
    }
    parts_.signals.push_back({k, {{due, period}}});
    return true;
}

bool mission_compiler::step(const std::vector<std::string>& words, std::string& error)
{
    keys given;
    step_source s;
    std::vector<int64_t> signals, minutes;
    if (!split_keys(words, 1, given, error) || !key(given, "id", 0, s.values[0], error) ||
        !key(given, "region", 0, s.values[1], error) || !list(given, "signals", 4, signals, error) ||
        !list(given, "minutes", 3, minutes, error) || !list(given, "log", 0, s.log, error))
        return false;
    // list() has made sure of exactly four signals and three minutes, so the copies fill slots 2
    // to 5 and 6 to 8 and leave slot 9 for the count.
    std::copy(signals.begin(), signals.end(), s.values.begin() + 2);
    std::copy(minutes.begin(), minutes.end(), s.values.begin() + 6);
    // Kept with the other values so that put_steps writes it directly ahead of the log entries it
    // counts.
    s.values[9] = static_cast<int64_t>(s.log.size());
    parts_.steps.push_back(s);
    return true;
}

// Closing an object joins its parts in file order: the fixed start, the five texts, then the tail
// kept in object.record. The other block kinds have stored their lines already and only need the
// state reset.
bool mission_compiler::end_block(std::string& error)
{
    if (open_ == block_kind::object) {
        object_source& object = parts_.objects.back();
        std::vector<uint8_t> record = fields_;
        for (const std::string& text : texts_)
            put_text(record, text);
        record.insert(record.end(), object.record.begin(), object.record.end());
        // The code stays apart from the record because put_objects writes its 16-bit length
        // between the two.
        if (!script_->finish(object.code, error))
            return false;
        object.record = record;
        script_.reset();
    }
    open_ = block_kind::none;
    return true;
}

// Handles a line outside any block. Returning false with error still empty means wrong operands,
// and line() then supplies the message.
bool mission_compiler::top_level(const std::vector<std::string>& words, std::string& error)
{
    const std::string& first = words[0];
    keys given;
    if (first == "regions")
        return words.size() == 2 && assembler_value(words[1], names_, parts_.region_count);
    if (first == "define") {
        int64_t value = 0;
        if (words.size() != 3 || !assembler_value(words[2], names_, value))
            return false;
        // The value is worked out now, so redefining a name used in it later does not change it.
        names_[words[1]] = value;
        return true;
    }
    if (first == "text") {
        if (words.size() != 3)
            return false;
        // The index is the table size before the push, so the first text gets 1, after the
        // placeholder entry. Reusing a name adds another entry and points the name at it; lines
        // already read keep the earlier index.
        names_["@" + words[1]] = static_cast<int64_t>(parts_.texts.size());
        parts_.texts.push_back(words[2]);
        return true;
    }
    if (first == "object")
        return object_start(words, error);
    if (first == "generators") {
        int64_t region = 0;
        if (!split_keys(words, 1, given, error) || !key(given, "region", 0, region, error))
            return false;
        parts_.generators.push_back({region, {}});
        open_ = block_kind::generators;
        return true;
    }
    if (first == "debris") {
        debris_source d;
        if (!split_keys(words, 1, given, error) || !key(given, "item", 0, d.item, error) ||
            !key(given, "region", 0, d.region, error))
            return false;
        parts_.debris.push_back(d);
        open_ = block_kind::debris;
        return true;
    }
    if (first == "signal")
        return signal(words, error);
    if (first == "step")
        return step(words, error);
    error = "unknown directive \"" + first + "\"";
    return false;
}

bool mission_compiler::line(const std::vector<std::string>& words, std::string& error)
{
    if (words.empty())
        return true;
    // Only a lone "end" closes a block, and this is tested before the block's own lines so that it
    // never reaches the script assembler. Outside a block it falls through to top_level and is
    // reported as unknown.
    if (words[0] == "end" && words.size() == 1 && open_ != block_kind::none)
        return end_block(error);
    if (open_ == block_kind::object)
        return object_line(words, error);
    if (open_ == block_kind::generators) {
        if (words[0] == "wing")
            return wing(words, error);
        error = "expected wing or end";
        return false;
    }
    if (open_ == block_kind::debris) {
        std::array<int64_t, 5> entry{};
        if (words[0] != "entry" || words.size() != 6) {
            error = "expected entry with five values, or end";
            return false;
        }
        for (size_t i = 0; i < entry.size(); ++i) {
            if (!assembler_value(words[i + 1], names_, entry[i])) {
                error = "bad debris value \"" + words[i + 1] + "\"";
                return false;
            }
        }
        parts_.debris.back().entries.push_back(entry);
        return true;
    }
    if (!top_level(words, error)) {
        // Works because assemble_mission clears error before each line; a message left from an
        // earlier line would be shown instead.
        if (error.empty())
            error = "wrong operands for " + words[0];
        return false;
    }
    return true;
}

bool mission_compiler::finish(std::string& error)
{
    if (open_ != block_kind::none) {
        error = "a block is not closed with end";
        return false;
    }
    return true;
}

// Lays out the entry count, the fixed-size entries, then the texts. Entry 0 is counted but its
// bytes stay zero.
std::vector<uint8_t> string_table_image(const std::vector<std::string>& texts)
{
    std::vector<uint8_t> out;
    write_i32(out, static_cast<int32_t>(texts.size()));
    out.resize(4 + string_entry_bytes * texts.size());
    for (size_t i = 1; i < texts.size(); ++i) {
        // Stored before the text is appended, while the image size is still the text's start. With
        // one text "AB" the table ends at 4 + 2 * 20 = 44, so entry 1, at byte 24, receives 44.
        // That offset leads to a 16-bit zero, with the characters after it.
        store_i32(out.data() + 4 + string_entry_bytes * i, static_cast<int32_t>(out.size()));
        write_u16(out, 0);
        out.insert(out.end(), texts[i].begin(), texts[i].end());
        write_u8(out, 0);
    }
    return out;
}

void put_objects(std::vector<uint8_t>& out, const mission_parts& parts)
{
    // Objects are grouped by region, whatever their order in the source; within a region they keep
    // source order.
    for (int64_t r = 0; r < parts.region_count; ++r) {
        std::vector<const object_source*> held;
        for (const object_source& o : parts.objects) {
            if (o.region == r)
                held.push_back(&o);
        }
        // A region without objects writes nothing, and its slot keeps the offset 0 from the zeroed
        // header.
        if (held.empty())
            continue;
        store_i32(out.data() + region_slots_at + 4 * static_cast<size_t>(r), static_cast<int32_t>(out.size()));
        write_u16(out, static_cast<uint16_t>(held.size()));
        for (const object_source* o : held) {
            out.insert(out.end(), o->record.begin(), o->record.end());
            write_u16(out, static_cast<uint16_t>(o->code.size()));
            out.insert(out.end(), o->code.begin(), o->code.end());
        }
    }
}

void put_debris_section(std::vector<uint8_t>& out, const mission_parts& parts)
{
    // Each section first stores the current size as its offset, so this has to run before the
    // section's first byte is appended.
    store_i32(out.data(), static_cast<int32_t>(out.size()));
    write_u16(out, static_cast<uint16_t>(parts.generators.size()));
    for (const auto& [region, records] : parts.generators) {
        write_u16(out, static_cast<uint16_t>(region));
        write_u16(out, static_cast<uint16_t>(records.size()));
        for (const auto& record : records)
            out.insert(out.end(), record.begin(), record.end());
    }
    // The generators have a count in front, but the debris groups do not; they run on until the -1
    // written below.
    for (const debris_source& d : parts.debris) {
        write_i16(out, static_cast<int16_t>(d.item));
        write_i16(out, static_cast<int16_t>(d.region));
        write_u16(out, static_cast<uint16_t>(d.entries.size()));
        // Stored as the fifth, second, third and fourth members, then the first.
        for (const auto& e : d.entries) {
            // An entry takes 12 bytes: "entry 1 2 3 4 5" is stored as 5, 2, 3, 4 in 16 bits each,
            // then 1 in 32 bits.
            write_u16(out, static_cast<uint16_t>(e[4]));
            write_u16(out, static_cast<uint16_t>(e[1]));
            write_u16(out, static_cast<uint16_t>(e[2]));
            write_u16(out, static_cast<uint16_t>(e[3]));
            write_i32(out, static_cast<int32_t>(e[0]));
        }
    }
    // Stands where the next group's item would be and ends the list, so it is written even when
    // there is no debris.
    write_i16(out, -1);
}

void put_signals(std::vector<uint8_t>& out, const mission_parts& parts)
{
    store_i32(out.data() + 4, static_cast<int32_t>(out.size()));
    write_u16(out, static_cast<uint16_t>(parts.signals.size()));
    for (const auto& [key, pairs] : parts.signals) {
        write_u16(out, static_cast<uint16_t>(key));
        write_u16(out, static_cast<uint16_t>(pairs.size()));
        for (const auto& [due, period] : pairs) {
            write_i32(out, static_cast<int32_t>(due));
            write_i32(out, static_cast<int32_t>(period));
        }
    }
}

// A step is ten 32-bit values followed by its 16-bit log entries. Steps therefore differ in
// length, and the tenth value is needed to find where the next one begins.
void put_steps(std::vector<uint8_t>& out, const mission_parts& parts)
{
    store_i32(out.data() + 8, static_cast<int32_t>(out.size()));
    write_i32(out, static_cast<int32_t>(parts.steps.size()));
    for (const step_source& s : parts.steps) {
        for (const int64_t value : s.values)
            write_i32(out, static_cast<int32_t>(value));
        for (const int64_t entry : s.log)
            write_u16(out, static_cast<uint16_t>(entry));
    }
}

mission_images mission_compiler::images() const
{
    mission_images images;
    images.strings = string_table_image(parts_.texts);
    std::vector<uint8_t>& out = images.mission;
    // The header has to exist at full size before the sections run, since they store offsets into
    // it. With 3 regions it is 12 + 12 = 24 bytes, and the first section starts at 24.
    out.assign(region_slots_at + 4 * static_cast<size_t>(parts_.region_count), 0);
    put_objects(out, parts_);
    put_debris_section(out, parts_);
    put_signals(out, parts_);
    put_steps(out, parts_);
    return images;
}

}  // namespace

// Stops at the first bad line. The output is assigned only after the whole source has passed, so a
// failure leaves the caller's images as they were.
bool assemble_mission(std::string_view source, mission_images& out, std::string& error)
{
    mission_compiler compiler;
    std::istringstream lines{std::string(source)};
    std::string line;
    std::vector<std::string> words;
    int number = 1;
    for (; std::getline(lines, line); ++number) {
        error.clear();
        if (!assembler_split(line, words, error) || !compiler.line(words, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    if (!compiler.finish(error)) {
        error = "line " + std::to_string(number) + ": " + error;
        return false;
    }
    out = compiler.images();
    return true;
}
