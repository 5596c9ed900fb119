/*
 * Assembles script text into bytecode in one pass over the lines, followed by a patching step.
 * Each line is split into words and handed to add(), which appends bytes to the shared code buffer
 * and leaves zeros where a label distance or a length is not known yet. Lengths are filled in when
 * the trigger block or section closes, label distances only in finish(), so a jump may name a
 * label further down. Lines must therefore be added in script order, with finish() after the last
 * one.
 */
#include "tools/data_writers/script_assembler.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Operand kinds: b 8 bits, h 16 bits, i 32 bits, f a float32, S a label distance (int16) counted
// from the end of the instruction; a final '*' takes every further operand as 16 bits, a final
// '+' as 8 bits. The alliance value is an int8 followed by a byte nobody reads: written as 16 bits.
struct opcode_entry {
    const char* name;
    uint8_t code;
    const char* operands;
    bool trigger = false;  // an int16 block length follows the opcode byte
};

// Each row gives name, opcode byte and operand layout. For example "escort" with "hb" assembles to
// four bytes: the opcode 12, a 16-bit value and an 8-bit value. Rows are found by name alone, so
// their order has no effect on the code produced.
constexpr opcode_entry opcodes[] = {
    {"move_begin", 5, "ib+"}, {"move_end", 6, ""}, {"orbit_near", 10, "+"}, {"escort", 12, "hb"},
    {"jump", 14, "h"}, {"navigate_near", 15, "hhb"}, {"navigate_on_planet", 16, "hhhffihb"}, {"dock", 17, "hi"},
    {"hyperjump", 18, "h"},
    {"on_first_update", 0x14, "", true}, {"on_signal", 0x15, "h", true}, {"on_under_attack", 0x16, "h", true},
    {"on_damage_level", 0x17, "hb", true}, {"on_reach", 0x18, "bh", true}, {"on_region_change", 0x19, "h", true},
    {"on_destroyed", 0x1A, "hh", true}, {"on_target_reached", 0x1B, "hh", true}, {"on_disabled", 0x1C, "h", true},
    {"on_detect_id", 0x1D, "h", true}, {"on_detect_id_done", 0x1E, "h", true}, {"on_detect", 0x1F, "iihhhhh*", true},
    {"on_detect_done", 0x20, "iihhhhh*", true}, {"on_activated", 0x21, "h", true}, {"on_removed", 0x22, "h", true},
    {"on_region_clear", 0x24, "h", true}, {"on_start", 0x25, "", true}, {"on_docked", 0x63, "h", true},
    {"on_landed", 0x64, "h", true},
    {"add_store", 47, "hh*"}, {"del_store", 48, "hh*"}, {"move_store", 49, "hhh*"}, {"move_all_store", 50, "hh"},
    {"jettison_store", 51, "h"}, {"resupply", 52, "ihhb"}, {"alliance", 54, "hhh"}, {"activate", 55, "h"},
    {"autogen", 56, "bh"}, {"deactivate", 57, "h"}, {"say", 58, "bhh"}, {"broadcast", 59, "bhh"},
    {"create", 60, "iihhii*"}, {"destroy", 61, "hib"}, {"flee", 62, ""}, {"launch", 63, "hhhbhhhh"},
    {"patrolz", 64, "hih*"}, {"invincible", 65, "bh"}, {"ignore", 66, "bh"}, {"violation_add", 67, "i"},
    {"ep_add", 68, "i"}, {"ep_dec", 69, "i"}, {"courtmartial", 70, "b"}, {"takeover", 71, "hh"},
    {"tow", 73, "hbhb"}, {"patrol", 74, "h"}, {"lay", 75, "hb"}, {"sar", 76, "hb"}, {"minesweep", 77, "hb"},
    {"sad", 78, "hb"}, {"sead", 79, "hb"}, {"cap", 80, "hb"}, {"rtb", 81, "h"}, {"attack", 82, "h"},
    {"defend", 83, "h"}, {"halt", 84, "bh"}, {"emit_sos", 85, "bh"}, {"cloaking", 86, "bh"}, {"cloak", 87, "bh"},
    {"weapons", 88, "bh"}, {"launches", 89, "bh"}, {"flag1", 90, "bh"}, {"flag2", 91, "bh"}, {"flag3", 92, "bh"},
    {"flag4", 93, "bh"}, {"flag5", 94, "bh"}, {"flag6", 95, "bh"}, {"flag7", 96, "bh"}, {"flag8", 97, "bh"},
    {"flag9", 98, "bh"}, {"signal", 102, "hi"}, {"sleep", 103, "h"}, {"wakeup", 104, "h"}, {"rebuild", 105, "h"},
    {"acm_off", 106, "b"}, {"acm_next", 107, ""}, {"acm_skip_enable", 108, "b"}, {"set_career", 109, "bh"},
    {"set_career_f", 110, "bh"}, {"add_medal", 111, "bb"}, {"reenable", 112, "i"},
    {"reset_under_attack", 113, "h"}, {"create_hostile", 114, "hhhhh"}, {"clear_intruder", 115, "h"},
    {"clear_prisoner", 116, "h"}, {"clear_guest", 117, "h"}, {"create_intruder", 118, "hh"},
    {"create_prisoner", 119, "hh"}, {"create_guest", 120, "hhh"}, {"set_fc_loadout", 121, "b"},
    {"fleetrtb", 122, "h"}, {"damage_system", 123, "bbb"}, {"damage_object", 124, "hbbbbbbb"},
    {"repair_object", 125, "h"}, {"relocate", 126, "hbhhffih"}, {"nop", 127, ""}, {"recover", 128, "hb"},
    {"violation_dec", 129, "i"}, {"capture", 130, "h"}, {"slave", 131, "bh"}, {"set_rank", 132, "b"},
    {"set_race", 133, "b"}, {"set_caste", 134, "b"}, {"set_craft", 135, "h"}, {"set_region", 136, "hhhffih"},
    {"set_item", 137, "h*"}, {"set_weather", 138, "b"}, {"set_tod", 139, "h"}, {"set_sound", 140, "hbibh"},
    {"set_playername", 141, "h"}, {"set_assetname", 142, "h"}, {"mod_racecaste", 143, "hhh"},
    {"destroy_planet", 144, "h"}, {"fleetcmd", 145, "b"}, {"dockwith", 146, "hb"},
    {"if_not", 0x9D, "bhhS"}, {"if", 0x9E, "bhhS"}, {"return", 0xA2, ""}, {"skip", 0xA3, "S"},
};

constexpr uint8_t section_byte = 0x13;
constexpr uint8_t section_break_byte = 0x2D;
// Bytes after a section header's opcode: step id and length.
constexpr size_t section_header_bytes = 5;

// The ids every script may name by word.
const std::pair<const char*, int> id_words[] = {
    {"self", 4096}, {"any", 4097}, {"player", 4098}, {"launcher", 4118},
    {"leader", 4119}, {"target", 4120}, {"detected", 4121},
};

const opcode_entry* find_opcode(std::string_view name)
{
    for (const opcode_entry& op : opcodes) {
        if (name == op.name)
            return &op;
    }
    return nullptr;
}

// Appends the low `bytes` bytes of the value, lowest first: 0x1234 in two bytes becomes 34 12.
// Higher bits are dropped.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites two bytes that an earlier put() reserved, in the same low-byte-first order, so later
// offsets do not move. A negative distance is stored as two's complement: -3 becomes FD FF.
void put_at(std::vector<uint8_t>& out, size_t at, int16_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

// Kinds not named here count as 16 bits. operand() deals with 'S' and 'f' before it asks for a
// width.
int kind_bytes(char kind)
{
    return kind == 'b' || kind == '+' ? 1 : kind == 'i' || kind == 'f' ? 4 : 2;
}

}  // namespace

bool assembler_value(const std::string& word, const std::map<std::string, int64_t>& names, int64_t& value)
{
    // Names given by the caller come first, so they win over an id word or a number spelled the
    // same way.
    if (const auto named = names.find(word); named != names.end()) {
        value = named->second;
        return true;
    }
    for (const auto& [text, id] : id_words) {
        if (word == text) {
            value = id;
            return true;
        }
    }
    // Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is octal 8. The whole word
    // has to be used up, so "12x" fails although 12 was parsed; `value` is overwritten even then.
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 0);
    return !word.empty() && *end == '\0';
}

bool assembler_split(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Only reached between words, so a '#' inside quotes is kept as text.
        if (c == '#')
            break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a text only at the start of a word; further in, it is an ordinary
        // character.
        if (c != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                word.push_back(line[i++]);
            words.push_back(word);
            continue;
        }
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            // The backslash is dropped and the character after it taken as it is, which keeps an
            // escaped quote from ending the text. A backslash at the very end of the line has
            // nothing to escape and is kept, and the text then counts as not closed.
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            word.push_back(line[i]);
        }
        if (i >= line.size()) {
            error = "a quoted text is not closed";
            return false;
        }
        // Steps over the closing quote. The word is added even when empty, so "" still counts as
        // an operand.
        ++i;
        words.push_back(word);
    }
    return true;
}

int script_opcode_of(std::string_view name)
{
    const opcode_entry* const op = find_opcode(name);
    // Opcodes are single unsigned bytes, so -1 cannot be mistaken for one.
    return op != nullptr ? op->code : -1;
}

std::vector<std::string> script_opcode_names()
{
    std::vector<std::string> names;
    for (const opcode_entry& op : opcodes)
        names.emplace_back(op.name);
    return names;
}

// Appends one operand in the form its kind asks for. Callers pass 'h' or 'b' for the entries of an
// open list, not the '*' or '+' marker itself.
bool script_assembler::operand(const std::string& word, char kind, std::string& error)
{
    if (kind == 'S') {
        if (word.size() < 2 || word[0] != '>') {
            error = "expected a label as \">name\", got \"" + word + "\"";
            return false;
        }
        // The distance counts from the end of the instruction, which this field ends.
        fixups_.push_back({code_.size(), code_.size() + 2, word.substr(1)});
        // Holds the place of the distance until finish() knows where every label lies.
        put(code_, 0, 2);
        return true;
    }
    if (kind == 'f') {
        // Float operands are parsed directly, without a look at the given names or id words.
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        if (word.empty() || *end != '\0') {
            error = "expected a number, got \"" + word + "\"";
            return false;
        }
        put(code_, std::bit_cast<uint32_t>(value), 4);
        return true;
    }
    int64_t value = 0;
    if (!assembler_value(word, names_, value)) {
        error = "unknown name \"" + word + "\"";
        return false;
    }
    // Keeps only the low bytes that fit the kind: -1 as 16 bits is FF FF, 300 as 8 bits is 2C.
    put(code_, static_cast<uint32_t>(value), kind_bytes(kind));
    return true;
}

void script_assembler::close_block()
{
    // The length counts from the byte after the trigger's opcode, so it includes its own two
    // bytes. "on_signal 3" at offset 10 with nothing in its block ends at 15 and gets 15 - 10 - 1
    // = 4. With no block open nothing is written, so closing twice does no harm.
    if (block_ != SIZE_MAX)
        put_at(code_, block_ + 1, static_cast<int16_t>(code_.size() - block_ - 1));
    block_ = SIZE_MAX;
}

// A section that is not live is passed to its header + length - 1: the length counts one byte more
// than the section holds.
void script_assembler::close_section()
{
    // A trigger's block may not run past its section, so it ends here too.
    close_block();
    // The length sits behind the opcode byte and the two-byte step id, hence + 3. A section at
    // offset 0 with 10 bytes after its five-byte header ends at 15 and stores 16; 0 + 16 - 1 leads
    // back to 15.
    if (section_ != SIZE_MAX)
        put_at(code_, section_ + 3, static_cast<int16_t>(code_.size() - section_ + 1));
    section_ = SIZE_MAX;
}

bool script_assembler::instruction(const std::vector<std::string>& words, std::string& error)
{
    const opcode_entry* const op = find_opcode(words[0]);
    if (op == nullptr) {
        error = "unknown opcode \"" + words[0] + "\"";
        return false;
    }
    // The previous trigger's block has to be closed before this opcode is appended, or its length
    // would take in the new trigger's first byte.
    if (op->trigger) {
        close_block();
        block_ = code_.size();
    }
    // The opcode goes out before the operands are checked, so a failed instruction leaves its
    // first bytes in the buffer. Assembly has to stop at the first error.
    code_.push_back(op->code);
    if (op->trigger)
        put(code_, 0, 2);
    const std::string_view kinds = op->operands;
    // The closing '*' or '+' is a marker and not an operand: "hh*" needs two operands, and
    // "add_store 1 2 3 4" writes the opcode and four 16-bit values. For "+" alone the fixed count
    // is 0, so the list may be empty.
    const bool open_list = !kinds.empty() && (kinds.back() == '*' || kinds.back() == '+');
    const size_t fixed = open_list ? kinds.size() - 1 : kinds.size();
    const size_t given = words.size() - 1;
    if (given < fixed || (!open_list && given != fixed)) {
        error = std::string(op->name) + " takes " + std::to_string(fixed) + (open_list ? " or more" : "") +
                " operands, got " + std::to_string(given);
        return false;
    }
    for (size_t i = 0; i < given; ++i) {
        if (!operand(words[i + 1], i < fixed ? kinds[i] : (kinds.back() == '*' ? 'h' : 'b'), error))
            return false;
    }
    return true;
}

bool script_assembler::add(const std::vector<std::string>& words, std::string& error)
{
    // Blank lines and lines with only a comment arrive without words. Returning here also
    // guarantees instruction() a first word.
    if (words.empty())
        return true;
    const std::string& first = words[0];
    if (words.size() == 1 && first.size() > 1 && first.back() == ':') {
        const std::string label = first.substr(0, first.size() - 1);
        // A label emits no bytes; it records the offset of whatever comes next, or the end of the
        // code. Labels are shared by the whole script, so a name cannot be used again in another
        // section.
        if (!labels_.emplace(label, code_.size()).second) {
            error = "label \"" + label + "\" given twice";
            return false;
        }
        return true;
    }
    if (first == "break") {
        if (words.size() != 1) {
            error = "break takes no operands";
            return false;
        }
        // The section is closed first so that the break byte is not counted in its length.
        close_section();
        code_.push_back(section_break_byte);
        return true;
    }
    if (first == "section") {
        int64_t step = 0;
        if (words.size() != 2 || !assembler_value(words[1], names_, step)) {
            error = "section takes a campaign step id";
            return false;
        }
        if (code_.empty() || code_.back() != section_break_byte)
            close_section();
        // The header is the opcode, the step id and a zero length that close_section() fills in
        // later.
        section_ = code_.size();
        code_.push_back(section_byte);
        put(code_, static_cast<uint32_t>(step), 2);
        put(code_, 0, 2);
        return true;
    }
    // Raw values go through operand(), so names and id words work here too. They count towards the
    // length of the block and section they stand in.
    if (first == "data8" || first == "data16" || first == "data32") {
        const char kind = first == "data8" ? 'b' : first == "data16" ? 'h' : 'i';
        for (size_t i = 1; i < words.size(); ++i) {
            if (!operand(words[i], kind, error))
                return false;
        }
        return true;
    }
    return instruction(words, error);
}

bool script_assembler::finish(std::vector<uint8_t>& code, std::string& error)
{
    // The last block and section have no successor to close them, so their lengths are filled in
    // here.
    close_section();
    for (const fixup& f : fixups_) {
        const auto label = labels_.find(f.label);
        if (label == labels_.end()) {
            error = "no label \"" + f.label + "\"";
            return false;
        }
        // With the field at offset 10 the distance counts from 12: a label at 20 gives 8, a label
        // at 4 gives -8.
        put_at(code_, f.field, static_cast<int16_t>(static_cast<int64_t>(label->second) - static_cast<int64_t>(f.from)));
    }
    // Reached only once every label is resolved, so on failure the caller's `code` is left as it
    // was.
    code = code_;
    return true;
}

std::vector<uint8_t> assemble_script(std::string_view text, const std::map<std::string, int64_t>& names,
                                     std::string& error)
{
    script_assembler assembler(names);
    std::istringstream lines{std::string(text)};
    std::string line;
    std::vector<std::string> words;
    // Lines count from 1, blank and comment lines included, so the number in a message matches the
    // text.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!assembler_split(line, words, error) || !assembler.add(words, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return {};
        }
    }
    std::vector<uint8_t> code;
    // A missing label shows up only after the last line, so its message carries no line number. A
    // script without instructions also returns an empty vector; `error` is written only on
    // failure, so a caller that passes it in empty can tell the two apart.
    if (!assembler.finish(code, error))
        return {};
    return code;
}
