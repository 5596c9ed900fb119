// Compiles the readable class registry source (data/tables/objclass.txt) into objclass.dat.
#include "tools/make_demo_data/class_table_writer.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/class_file_writer.h"
#include "tools/data_writers/file_image.h"

namespace {

// One node of a value tree. The kind decides which field counts: number for the two integers, word
// for a text or class name, numbers for an enum list, items for a list or structure.
struct SourceValue {
    enum Kind { int16, int32, text, class_ref, enum_list, list, structure } kind = int16;
    long number = 0;
    std::string word;  // the text, or the name of the referenced class
    std::vector<long> numbers;
    std::vector<SourceValue> items;
};

struct SourceVar {
    long tag = 0;
    SourceValue value;
};

struct SourceClass {
    std::string name;
    long id = 0;
    // Stays 0 when the line has no "concrete" part; the parser accepts indices from 1, so 0 can't
    // be mistaken for a written one.
    long concrete_index = 0;
    // Kept as names and looked up only when emitting, so a class may name a parent that is defined
    // further down.
    std::vector<std::string> parents;
    std::vector<SourceVar> vars;
};

// Words of one line; a double-quoted text is one word (kept with its quotes), brackets and
// braces are words of their own.
std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '"') {
            const size_t end = line.find('"', i + 1);
            // Without a closing quote the word runs to the end of the line; parse_value then
            // refuses it, because it doesn't end in a quote.
            const size_t stop = end == std::string::npos ? line.size() : end + 1;
            words.push_back(line.substr(i, stop - i));
            i = stop;
        } else if (c == '[' || c == ']' || c == '{' || c == '}') {
            words.emplace_back(1, c);
            ++i;
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"')
                ++i;
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Reads the source line by line into classes_. A "var" line belongs to the latest "class" line, so
// the order of lines matters. The parse methods share a cursor `at` into the line's words, and the
// first error ends the parse.
class SourceParser {
public:
    explicit SourceParser(const std::filesystem::path& path) : path_(path) {}

    bool parse(std::istream& in);
    const std::vector<SourceClass>& classes() const { return classes_; }

private:
    bool parse_class(const std::vector<std::string>& words);
    bool parse_var(const std::vector<std::string>& words);
    bool parse_value(const std::vector<std::string>& words, size_t& at, SourceValue& value);
    bool parse_number(const std::vector<std::string>& words, size_t& at, long min, long max, long& out);
    bool error(const std::string& message);

    std::filesystem::path path_;
    int line_number_ = 0;
    std::vector<SourceClass> classes_;
};

// Returns false so that a caller can report and fail in one statement.
bool SourceParser::error(const std::string& message)
{
    std::fprintf(stderr, "%s:%d: %s\n", path_.c_str(), line_number_, message.c_str());
    return false;
}

// Takes one word and moves the cursor past it, even if the word is then refused. The whole word
// must be a decimal number: "12x" stops short of the end and fails, and a leading plus sign isn't
// accepted.
bool SourceParser::parse_number(const std::vector<std::string>& words, size_t& at, long min, long max, long& out)
{
    if (at >= words.size())
        return error("number expected");
    const std::string& word = words[at++];
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), out);
    if (status != std::errc() || end != word.data() + word.size())
        return error("not a number: " + word);
    if (out < min || out > max)
        return error("number out of range: " + word);
    return true;
}

// Reads a kind word and whatever belongs to it, leaving the cursor just behind the value. Lists
// and structures call it again for each element, so elements need no separator: "list [ i16 5 i16
// 6 ]" is seven words and leaves the cursor seven further on.
bool SourceParser::parse_value(const std::vector<std::string>& words, size_t& at, SourceValue& value)
{
    if (at >= words.size())
        return error("value expected");
    const std::string kind = words[at++];
    if (kind == "i16") {
        value.kind = SourceValue::int16;
        return parse_number(words, at, INT16_MIN, INT16_MAX, value.number);
    }
    if (kind == "i32") {
        value.kind = SourceValue::int32;
        return parse_number(words, at, INT32_MIN, INT32_MAX, value.number);
    }
    if (kind == "text") {
        value.kind = SourceValue::text;
        // The length test catches a lone quote, which would otherwise pass as both the opening and
        // the closing one.
        if (at >= words.size() || words[at].size() < 2 || words[at].front() != '"' || words[at].back() != '"')
            return error("quoted text expected");
        value.word = words[at++].substr(1);
        value.word.pop_back();
        return true;
    }
    if (kind == "class") {
        value.kind = SourceValue::class_ref;
        if (at >= words.size())
            return error("class name expected");
        // Any word is accepted here; a name that no class has is found by the emitter.
        value.word = words[at++];
        return true;
    }
    const bool is_enum = kind == "enum";
    const bool is_list = kind == "list";
    if (!is_enum && !is_list && kind != "struct")
        return error("unknown value kind: " + kind);
    value.kind = is_enum ? SourceValue::enum_list : is_list ? SourceValue::list : SourceValue::structure;
    const std::string open = kind == "struct" ? "{" : "[";
    const std::string close = kind == "struct" ? "}" : "]";
    if (at >= words.size() || words[at++] != open)
        return error("'" + open + "' expected after " + kind);
    while (at < words.size() && words[at] != close) {
        // An enum holds bare numbers, as in "enum [ 1 2 ]", while the elements of a list or
        // structure each carry their own kind word.
        if (is_enum) {
            long number = 0;
            if (!parse_number(words, at, INT16_MIN, INT16_MAX, number))
                return false;
            value.numbers.push_back(number);
        } else {
            // The element is added first and filled in place. The reference stays valid, because
            // the nested call only grows that element's own vectors.
            value.items.emplace_back();
            if (!parse_value(words, at, value.items.back()))
                return false;
        }
    }
    // The loop also ends when the words run out, so a value has to close on the line where it
    // began.
    if (at >= words.size())
        return error("'" + close + "' expected");
    ++at;
    // Element counts are written as 16-bit numbers, so a longer list would be cut by the emitter's
    // cast.
    if (value.numbers.size() > INT16_MAX || value.items.size() > INT16_MAX)
        return error("too many elements");
    return true;
}

// For "class A id 7 concrete 2 parents B C" the cursor starts at the 7 (word 3), finds "concrete"
// at 4 and "parents" at 6, and takes the names from 7 on.
bool SourceParser::parse_class(const std::vector<std::string>& words)
{
    SourceClass entry;
    if (words.size() < 4 || words[2] != "id")
        return error("expected: class NAME id ID [concrete INDEX] [parents NAME ...]");
    entry.name = words[1];
    // References are by name, so two classes of one name could not be told apart.
    for (const SourceClass& earlier : classes_) {
        if (earlier.name == entry.name)
            return error("class defined twice: " + entry.name);
    }
    size_t at = 3;
    if (!parse_number(words, at, INT16_MIN, INT16_MAX, entry.id))
        return false;
    if (at < words.size() && words[at] == "concrete") {
        ++at;
        if (!parse_number(words, at, 1, INT16_MAX, entry.concrete_index))
            return false;
    }
    if (at < words.size()) {
        if (words[at] != "parents")
            return error("unexpected word: " + words[at]);
        // Takes the rest of the line, so the parents must come last.
        entry.parents.assign(words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end());
    }
    classes_.push_back(std::move(entry));
    return true;
}

bool SourceParser::parse_var(const std::vector<std::string>& words)
{
    // Also guards the back() below, which needs at least one class.
    if (classes_.empty())
        return error("variable before the first class");
    SourceVar var;
    size_t at = 1;
    if (!parse_number(words, at, 0, INT16_MAX, var.tag) || !parse_value(words, at, var.value))
        return false;
    // A value that ended early would otherwise drop the rest of the line silently.
    if (at != words.size())
        return error("unexpected word after the value: " + words[at]);
    classes_.back().vars.push_back(std::move(var));
    return true;
}

bool SourceParser::parse(std::istream& in)
{
    std::string line;
    while (std::getline(in, line)) {
        ++line_number_;
        // The file is opened in binary, so lines ending in CR LF still carry the CR here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> words = split_words(line);
        // A '#' makes a comment only at the start of a line's first word; further along it is
        // ordinary input.
        if (words.empty() || words[0].front() == '#')
            continue;
        const bool ok = words[0] == "class" ? parse_class(words)
                        : words[0] == "var" ? parse_var(words)
                                            : error("unknown line: " + words[0]);
        if (!ok)
            return false;
    }
    // Class positions are 16-bit and start at 1, so 32767 is the highest that can be stored.
    if (classes_.size() > INT16_MAX)
        return error("too many classes");
    return true;
}

// Emits the parsed classes, turning class names into file positions (counted from 1).
class TableEmitter {
public:
    explicit TableEmitter(const std::vector<SourceClass>& classes)
        : classes_(classes), writer_(static_cast<int16_t>(classes.size()))
    {
        // All positions are known before anything is emitted, which lets a class refer to one
        // later in the file.
        for (size_t i = 0; i < classes.size(); ++i)
            positions_.emplace(classes[i].name, static_cast<int16_t>(i + 1));
    }

    bool emit();
    const std::vector<uint8_t>& bytes() const { return writer_.bytes(); }

private:
    bool position_of(const std::string& name, int16_t& out) const;
    bool emit_value(const SourceValue& value);

    // A reference, not a copy: the parser's list must outlive the emitter.
    const std::vector<SourceClass>& classes_;
    ClassFileWriter writer_;
    std::map<std::string, int16_t> positions_;
};

// Reports without a line number, since the parsed classes don't keep theirs.
bool TableEmitter::position_of(const std::string& name, int16_t& out) const
{
    const auto found = positions_.find(name);
    if (found == positions_.end()) {
        std::fprintf(stderr, "objclass: unknown class %s\n", name.c_str());
        return false;
    }
    out = found->second;
    return true;
}

// Writes a value depth first; a list or structure puts its element count ahead of the elements.
// The narrowing casts lose nothing, because the parser has checked the ranges and counts.
bool TableEmitter::emit_value(const SourceValue& value)
{
    switch (value.kind) {
    case SourceValue::int16:
        writer_.int16_value(static_cast<int16_t>(value.number));
        return true;
    case SourceValue::int32:
        writer_.int32_value(static_cast<int32_t>(value.number));
        return true;
    case SourceValue::text:
        writer_.text_value(value.word);
        return true;
    case SourceValue::class_ref: {
        int16_t position = 0;
        if (!position_of(value.word, position))
            return false;
        writer_.class_ref_value(position);
        return true;
    }
    case SourceValue::enum_list: {
        std::vector<int16_t> numbers(value.numbers.begin(), value.numbers.end());
        writer_.enum_value(numbers);
        return true;
    }
    case SourceValue::list:
    case SourceValue::structure:
        if (value.kind == SourceValue::list)
            writer_.list_value(static_cast<int16_t>(value.items.size()));
        else
            writer_.struct_value(static_cast<int16_t>(value.items.size()));
        for (const SourceValue& item : value.items) {
            if (!emit_value(item))
                return false;
        }
        return true;
    }
    return false;
}

// Writes the classes in source order, which is what makes the positions in positions_ true. After
// a failure the bytes are incomplete and must not be used.
bool TableEmitter::emit()
{
    for (const SourceClass& entry : classes_) {
        std::vector<int16_t> parents;
        for (const std::string& parent : entry.parents) {
            int16_t position = 0;
            if (!position_of(parent, position))
                return false;
            parents.push_back(position);
        }
        writer_.begin_class(entry.name, static_cast<int16_t>(entry.id), static_cast<int16_t>(entry.concrete_index),
                            parents);
        for (const SourceVar& var : entry.vars) {
            writer_.variable(static_cast<int16_t>(var.tag));
            if (!emit_value(var.value))
                return false;
        }
        writer_.end_class();
    }
    return true;
}

}  // namespace

// Parses everything, then emits everything, and touches objclass.dat only at the end, so an error
// in the source leaves an existing table as it was.
bool write_class_table(const DemoDataDirs& dirs)
{
    const std::filesystem::path source = dirs.source / "tables" / "objclass.txt";
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "objclass: cannot read %s\n", source.c_str());
        return false;
    }
    SourceParser parser(source);
    if (!parser.parse(in))
        return false;
    TableEmitter emitter(parser.classes());
    if (!emitter.emit())
        return false;
    return write_file_image(dirs.out / "objclass.dat", emitter.bytes());
}
