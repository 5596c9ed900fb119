// The mission-script assembler: readable lines of opcode names and operands turned into bytecode.
//
//   name:                     a label; ">name" as the operand of if, if_not or skip jumps to it
//   section STEP              a section header, live in campaign step STEP (0: always)
//   break                     a section break (must be followed by a section)
//   on_signal 3               a trigger: its block runs to the next trigger, section or the end,
//                             and its length is filled in
//   if CODE A1 A2 >label      a condition record; if_not branches when the test is false
//   navigate_near self 2049 1 any other opcode by name with its operands
//   data8 / data16 / data32   raw values
//
// Operands are numbers (decimal or 0x hex, a float where the opcode takes one), names given to
// the assembler (defines, "@NAME" for a string index) and the ids self, any, player, launcher,
// leader, target and detected. Everything after '#' is a comment.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A line split into words; a double-quoted run is one word, without its quotes ("\"" and "\\"
// inside stand for themselves). Comments are dropped. False with a message on an open quote.
bool assembler_split(std::string_view line, std::vector<std::string>& words, std::string& error);

// Assembles script lines into code; operand names are looked up in `names`.
class script_assembler {
public:
    explicit script_assembler(const std::map<std::string, int64_t>& names) : names_(names) {}

    // One line of the script; false with a message.
    bool add(const std::vector<std::string>& words, std::string& error);
    // Fills labels and lengths; the finished code, without the end byte. False with a message.
    bool finish(std::vector<uint8_t>& code, std::string& error);

private:
    struct fixup {
        size_t field = 0;        // where the int16 goes
        size_t from = 0;         // the distance counts from here
        std::string label;
    };
    bool operand(const std::string& word, char kind, std::string& error);
    bool instruction(const std::vector<std::string>& words, std::string& error);
    void close_block();
    void close_section();

    const std::map<std::string, int64_t>& names_;
    std::vector<uint8_t> code_;
    std::map<std::string, size_t> labels_;
    std::vector<fixup> fixups_;
    size_t block_ = SIZE_MAX;    // the open block's trigger
    size_t section_ = SIZE_MAX;  // the open section's header
};

// The value of a number, a name of `names`, an id word or a "@NAME" string index; false when the
// word is none of them.
bool assembler_value(const std::string& word, const std::map<std::string, int64_t>& names, int64_t& value);

// The opcode of a name, or -1.
int script_opcode_of(std::string_view name);
// Every opcode name the assembler knows, in opcode order.
std::vector<std::string> script_opcode_names();

// Assembles a whole script given as text (lines separated by '\n'); empty on error, with the message.
std::vector<uint8_t> assemble_script(std::string_view text, const std::map<std::string, int64_t>& names,
                                     std::string& error);
