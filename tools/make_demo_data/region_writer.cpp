// Compiles the readable region source (data/tables/connect.txt) into connect.dat.
//
// [region] sections in index order, each followed by the [item] sections of its items. Keys are
// the field names of region and region_item; "parent" and "links" name regions (links separated
// by commas), "type" is a number or one of the item type words below. Item numbers and each
// region's first item number are counted through the file, from demo_first_item_number on.
#include "tools/make_demo_data/region_writer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/object_types.h"
#include "core/region_codec.h"
#include "tools/make_demo_data/table_source.h"

namespace {

// The game takes an object whose type index is one of a region's item numbers for that item, so
// the items are numbered after the object types, with room for more types; the missions name
// the items by these numbers.
constexpr int16_t demo_first_item_number = 100;

// Tried before the number, so a type without a word here can still be given by its number.
const std::pair<const char*, int16_t> item_type_words[] = {
    {"planet", 1}, {"moon", 2}, {"body3", 3}, {"jumpgate", 4}, {"fluxfield", 5},
    {"wormhole", 6}, {"blackhole", 7}, {"debris", 10}, {"gas", 12},
};

// Maps a key to the member it fills; read_region walks this table, so a further text field needs
// only a row here.
const std::pair<const char*, std::string region_source::*> region_texts[] = {
    {"name", &region_source::name},
    {"prefix_name", &region_source::prefix_name},
    {"location_name", &region_source::location_name},
    {"sector_name", &region_source::sector_name},
    {"quadrant_name", &region_source::quadrant_name},
    {"texture_name", &region_source::texture_name},
    {"sky_name", &region_source::sky_name},
    {"palette_name", &region_source::palette_name},
};

// Keys that only some item types store; a value given for another type would be lost.
const char* const body_keys[] = {"day_length", "value_e", "text3"};
// value_d and radius are both listed because they write the same field.
const char* const body_or_zone_keys[] = {"value_a", "value_b", "value_c", "value_d", "radius"};

// Region references wait until every region name is known: the parent of a region (item -1)
// or a link of one of its items.
struct PendingRef {
    // The place to fill is kept as indices, not pointers: regions, items and links are vectors
    // that grow while later sections are read, and growing may move their elements.
    std::string name;
    int line = 0;
    size_t region = 0;
    int item = -1;
    size_t link = 0;
};

// Turns the parsed sections into regions, in two passes: the sections in file order, then the
// references between regions. Meant for one read() per object. regions() is complete only after
// read() has returned true, because links hold 0 until then.
class RegionReader {
public:
    explicit RegionReader(const SectionSource& source) : source_(source) {}

    bool read();
    const std::vector<region_source>& regions() const { return regions_; }

private:
    bool read_region(const SourceSection& section);
    bool read_item(const SourceSection& section);
    bool set_item_field(const SourceEntry& entry, region_item_source& item);
    bool check_item_keys(const SourceSection& section, const region_item_source& item) const;
    bool resolve_refs();

    // The limits come from the field's own type, so the cast cannot cut the value. On failure the
    // field keeps what it had.
    template <typename T>
    bool set_integer(const SourceEntry& entry, T& field) const
    {
        long value = 0;
        if (!source_.integer(entry, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value))
            return false;
        field = static_cast<T>(value);
        return true;
    }

    // A body's or a field's size is kept in value_d as the bits of a float, in millions of units.
    bool set_body_radius(const SourceEntry& entry, int32_t& field) const
    {
        double radius = 0.0;
        if (!source_.real(entry, radius))
            return false;
        // A radius of 6000000 becomes 6.0f, stored as the integer 0x40C00000. The bits are copied,
        // not converted.
        field = std::bit_cast<int32_t>(static_cast<float>(radius / 1000000.0));
        return true;
    }

    // Held by reference, so the source must outlive the reader.
    const SectionSource& source_;
    std::vector<region_source> regions_;
    // Runs on from region to region and is not reset, which keeps item numbers unique in the
    // table.
    int16_t next_item_number_ = demo_first_item_number;
    // Gives a region's index in regions_, the value that parents and links store.
    std::map<std::string, int16_t> index_of_name_;
    std::vector<PendingRef> refs_;
};

bool RegionReader::read()
{
    if (!source_.settings().empty())
        return source_.fail(source_.settings().front().line, "settings come inside a [region] section");
    for (const SourceSection& section : source_.sections()) {
        const bool ok = section.name == "region" ? read_region(section)
                        : section.name == "item" ? read_item(section)
                                                 : source_.fail(section.line, "expected [region] or [item]");
        if (!ok)
            return false;
    }
    // Done last so that a region may name one that comes further down the file.
    return resolve_refs();
}

bool RegionReader::read_region(const SourceSection& section)
{
    // The reference stays good to the end of this function, as no other region is added in it.
    region_source& r = regions_.emplace_back();
    // If the first region has three items they are 100 to 102, and the second region starts at
    // 103. A region without items shares its first number with the next region.
    r.first_item = next_item_number_;
    bool has_parent = false;
    for (const SourceEntry& entry : section.entries) {
        bool known = false;
        for (const auto& [key, member] : region_texts) {
            if (entry.key == key) {
                r.*member = entry.value;
                known = true;
            }
        }
        if (known)
            continue;
        if (entry.key == "surface_kind") {
            if (!set_integer(entry, r.surface_kind))
                return false;
        } else if (entry.key == "anchor_flag") {
            if (!set_integer(entry, r.anchor_flag))
                return false;
        } else if (entry.key == "parent") {
            has_parent = true;
            refs_.push_back({entry.value, entry.line, regions_.size() - 1});
        } else {
            return source_.fail(entry.line, "unknown key '" + entry.key + "'");
        }
    }
    // Checked after the loop because parent and surface_kind may come in either order. Both must
    // be given or neither.
    if (has_parent != (r.surface_kind != 0))
        return source_.fail(section.line, "a surface region (surface_kind not 0) and only such a region has a parent");
    // emplace leaves an existing entry alone and reports it, which is how a repeated name is
    // caught. It has to wait until the entries have supplied the name.
    if (!index_of_name_.emplace(r.name, static_cast<int16_t>(regions_.size() - 1)).second)
        return source_.fail(section.line, "a second region named '" + r.name + "'");
    return true;
}

// The item must be the last one of the last region: the links branch works out its indices from
// the ends of those vectors.
bool RegionReader::set_item_field(const SourceEntry& entry, region_item_source& item)
{
    if (entry.key == "type") {
        for (const auto& [word, type] : item_type_words) {
            if (entry.value == word) {
                item.type = type;
                return true;
            }
        }
        return set_integer(entry, item.type);
    }
    if (entry.key == "links") {
        size_t start = 0;
        // "A, B" gives "A", then "B" once the blank is trimmed. With <= a trailing comma still
        // yields a last, empty name, which resolve_refs looks up like the others.
        while (start <= entry.value.size()) {
            const size_t comma = std::min(entry.value.find(',', start), entry.value.size());
            std::string name = entry.value.substr(start, comma - start);
            // For a name of blanks only, npos makes the first erase clear it, and npos + 1 is 0,
            // so the second erase is harmless.
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            // links.size() is the index of the slot about to be added, so this must come before
            // the push_back.
            refs_.push_back({name, entry.line, regions_.size() - 1, static_cast<int>(regions_.back().items.size() - 1),
                             item.links.size()});
            // Holds the place, and so the order of the links, until resolve_refs writes the
            // region's index.
            item.links.push_back(0);
            start = comma + 1;
        }
        return true;
    }
    if (entry.key == "pos")
        return source_.vector3(entry, item.pos);
    if (entry.key == "name" || entry.key == "name2" || entry.key == "text3") {
        (entry.key == "name" ? item.name : entry.key == "name2" ? item.name2 : item.text3) = entry.value;
        return true;
    }
    if (entry.key == "file_word")
        return set_integer(entry, item.file_word);
    if (entry.key == "value_a")
        return set_integer(entry, item.value_a);
    if (entry.key == "value_b")
        return set_integer(entry, item.value_b);
    if (entry.key == "value_c")
        return set_integer(entry, item.value_c);
    if (entry.key == "value_d")
        return set_integer(entry, item.value_d);
    if (entry.key == "value_e")
        return set_integer(entry, item.value_e);
    // Shares value_d with the key of that name; when an item gives both, the later one stands.
    if (entry.key == "radius")
        return set_body_radius(entry, item.value_d);
    if (entry.key == "day_length")
        return set_integer(entry, item.day_length);
    return source_.fail(entry.line, "unknown key '" + entry.key + "'");
}

// Runs once the whole section is read, since the type may follow the keys that depend on it. A
// radius passes for debris (10) but not for a jumpgate (4), and day_length is refused for both.
bool RegionReader::check_item_keys(const SourceSection& section, const region_item_source& item) const
{
    const bool body = region_item_has_body_fields(item.type);
    const bool zone = region_item_has_zone_fields(item.type);
    for (const SourceEntry& entry : section.entries) {
        for (const char* key : body_keys) {
            if (entry.key == key && !body)
                return source_.fail(entry.line, entry.key + " is stored only for planet-like items (types 1-3)");
        }
        for (const char* key : body_or_zone_keys) {
            if (entry.key == key && !body && !zone)
                return source_.fail(entry.line, entry.key + " is stored only for item types 1-3, 10 and 12");
        }
    }
    return true;
}

bool RegionReader::read_item(const SourceSection& section)
{
    if (regions_.empty())
        return source_.fail(section.line, "an [item] belongs to the [region] above it");
    // The largest int16_t is not given out, so the increment below cannot overflow. The last
    // usable number is 32766.
    if (next_item_number_ == std::numeric_limits<int16_t>::max())
        return source_.fail(section.line, "too many items");
    // Stays valid while the entries are read: they add links to this item but no further items.
    region_item_source& item = regions_.back().items.emplace_back();
    item.number = next_item_number_++;
    for (const SourceEntry& entry : section.entries) {
        if (!set_item_field(entry, item))
            return false;
    }
    return check_item_keys(section, item);
}

bool RegionReader::resolve_refs()
{
    for (const PendingRef& ref : refs_) {
        const auto found = index_of_name_.find(ref.name);
        if (found == index_of_name_.end())
            return source_.fail(ref.line, "no region named '" + ref.name + "'");
        // Nothing is added to the vectors any more, so the stored indices point at the same places
        // as when they were noted.
        region_source& r = regions_[ref.region];
        (ref.item < 0 ? r.parent : r.items[static_cast<size_t>(ref.item)].links[ref.link]) = found->second;
    }
    return true;
}

// False, with the reason, when the object types (objdefs.dat, written before) reach the first
// item number.
bool object_types_below_items(const std::filesystem::path& objdefs)
{
    // A file that cannot be opened gives an empty image, which is left for objdefs_load_image to
    // judge.
    std::ifstream in(objdefs, std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!objdefs_load_image(image)) {
        std::fprintf(stderr, "cannot read %s\n", objdefs.c_str());
        return false;
    }
    // Copied out before objdefs_free releases the loaded tables.
    const int count = object_type_count;
    objdefs_free();
    // Equality passes: 100 types counted from 0 end at 99, just below the first item.
    if (count <= demo_first_item_number)
        return true;
    std::fprintf(stderr, "%d object types reach the first region item number %d\n", count, demo_first_item_number);
    return false;
}

}  // namespace

// Needs objdefs.dat in the output folder already, so it must run after the step that writes that
// file. connect.dat is touched only by the last call, so an error in the source leaves an earlier
// table as it was.
bool write_region_table(const DemoDataDirs& dirs)
{
    if (!object_types_below_items(dirs.out / "objdefs.dat"))
        return false;
    SectionSource source;
    if (!source.read(dirs.source / "tables" / "connect.txt"))
        return false;
    RegionReader reader(source);
    if (!reader.read())
        return false;
    std::vector<uint8_t> image;
    // The reader checks keys and names; whether the result fits the file's format is decided here.
    if (!connect_encode_image(reader.regions(), image)) {
        std::fprintf(stderr, "connect.txt: the regions do not fit connect.dat\n");
        return false;
    }
    return write_table_file(dirs.out / "connect.dat", image);
}
