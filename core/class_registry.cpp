/*
 * Turns a registry image into a table of classes linked by pointers and answers lookups on it.
 * class_load reads the file and passes its bytes to class_load_image, where an ImageLoader builds
 * and checks a private table; the subclass lists are linked next, and only then does the result
 * replace the shared class_table and class_count. Lookups scan those two globals from the front,
 * and those that must succeed end the process through class_fatal. Entries, variables and values
 * are handed out as pointers into the table, so they go stale after the next successful load or
 * class_free_all.
 */
#include "core/class_registry.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/table_codec.h"

class_entry* class_table = nullptr;
int class_count = 0;

namespace {

// Allocation failures name this source and the line of the allocation site.
constexpr const char* alloc_source = ".\\CLASS";
constexpr int alloc_line_table = 200;
constexpr int alloc_line_parents = 216;
constexpr int alloc_line_var = 226;
constexpr int alloc_line_text = 42;
constexpr int alloc_line_list = 64;
constexpr int alloc_line_struct = 75;
constexpr int alloc_line_enum = 84;
constexpr int alloc_line_subclasses = 135;

// Real tables nest a list of structures at most; the bound keeps a hostile file off the stack.
constexpr int max_value_depth = 32;

// Smallest stored sizes, used to refuse a count the rest of the image cannot hold before
// allocating for it: a class is an empty name, id, parent count, concrete index and the end tag.
constexpr size_t min_class_bytes = 10;
// A type number and one more int16 make the smallest value, for example an int16 or an empty list:
// 2 + 2 bytes.
constexpr size_t min_value_bytes = 4;

template <typename T>
T* allocate_one(int line)
{
    T* const block = new (std::nothrow) T();
    if (block == nullptr)
        alloc_failed(alloc_source, line);
    return block;
}

// The empty parentheses zero the block. A half-read table therefore holds null pointers and zero
// counts wherever reading has not come, and free_table can walk it after a refusal.
template <typename T>
T* allocate(size_t count, int line)
{
    T* const block = new (std::nothrow) T[count]();
    if (block == nullptr)
        alloc_failed(alloc_source, line);
    return block;
}

[[noreturn]] void class_fatal(int exit_code, const char* format, ...)
{
    // As large as the failure message, so class_load can pass that message through here without a
    // further cut.
    char text[sizeof(ClassLoadFailure::message)];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    report_fatal_error(text);
    shutdown_and_exit(exit_code);
}

// The type decides which payload member is live, so it has to be set before the payload is
// allocated. Lists and structures free their elements first, then the array that holds them; the
// recursion goes no deeper than read_value let the values nest.
void free_value(class_value& value)
{
    switch (value.type) {
    case CLASS_VALUE_LIST:
    case CLASS_VALUE_STRUCT:
        for (int i = 0; i < value.count; ++i)
            free_value(value.payload.items[i]);
        delete[] value.payload.items;
        break;
    case CLASS_VALUE_ENUM:
        delete[] value.payload.enums;
        break;
    case CLASS_VALUE_TEXT:
        delete[] value.payload.text;
        break;
    default:
        break;
    }
    // Type 0 falls into the default case above, so freeing the same value again does nothing.
    value = class_value{};
}

// Owns the names, the two pointer arrays and the variables of each entry. The classes that
// parents, subclasses and class values point to are entries of this same table and go with it, so
// they are not freed one by one. A null table with count 0 is accepted.
void free_table(class_entry* table, int count)
{
    for (int i = 0; i < count; ++i) {
        class_entry& entry = table[i];
        delete[] entry.name;
        delete[] entry.parents;
        delete[] entry.subclasses;
        while (entry.vars != nullptr) {
            // Read before the variable is deleted, because the link lives inside it.
            class_var* const next = entry.vars->next;
            free_value(entry.vars->value);
            delete entry.vars;
            entry.vars = next;
        }
    }
    delete[] table;
}

// Reads one registry image into a new table. Every read is bounded by the image and every
// count and class position is checked, so a damaged file is refused instead of trusted.
class ImageLoader {
public:
    // The loader keeps the pointer and the reference it is given, so the image, the file name and
    // the failure record must outlive it.
    ImageLoader(std::span<const uint8_t> image, const char* file_name, ClassLoadFailure& failure)
        : cursor_(image), start_(image.data()), file_name_(file_name), failure_(failure)
    {
    }

    // Frees the partly built table when loading stops early. After release() the table is null and
    // the count 0, so nothing is freed.
    ~ImageLoader() { free_table(table_, count_); }

    // A copy would own the same table and free it a second time.
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    bool load();

    // Hands the finished table over; the loader no longer frees it.
    std::pair<class_entry*, int> release()
    {
        const std::pair<class_entry*, int> result{table_, count_};
        table_ = nullptr;
        count_ = 0;
        return result;
    }

private:
    bool read_class(class_entry& entry);
    bool read_variables(class_entry& entry);
    bool read_value(class_value& value, const char* context, int depth);
    bool read_text(char*& text, int16_t& length);
    bool read_int16(int16_t& out);
    bool read_count(int16_t& out, size_t min_item_bytes);
    bool read_class_position(const class_entry*& out);
    bool check_parent_cycles();
    bool fail(int exit_code, const char* format, ...);
    bool damaged(const char* reason);

    size_t offset() const { return static_cast<size_t>(cursor_.pos - start_); }

    table_cursor cursor_;
    const uint8_t* start_;
    const char* file_name_;
    ClassLoadFailure& failure_;
    class_entry* table_ = nullptr;
    int count_ = 0;
};

// Fills the caller's failure record and returns false, so that a check can report and leave in one
// return statement. A message too long for the record is cut.
bool ImageLoader::fail(int exit_code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(failure_.message, sizeof failure_.message, format, args);
    va_end(args);
    failure_.exit_code = exit_code;
    return false;
}

// The offset is where the cursor stands when the check fails; for a bad count or class position
// that is just after the number itself.
bool ImageLoader::damaged(const char* reason)
{
    return fail(1, "Damaged class file %s: %s at byte %zu", file_name_, reason, offset());
}

bool ImageLoader::read_int16(int16_t& out)
{
    out = read_i16(cursor_);
    return !cursor_.failed || damaged("ends early");
}

// Checks a count against the bytes left before the caller allocates for it. With 100 bytes left
// and 4 bytes as the smallest item, 25 passes and 26 is refused because it needs 104. Passing is
// no proof that the items fit, since they may be larger, so each later read is still checked.
bool ImageLoader::read_count(int16_t& out, size_t min_item_bytes)
{
    if (!read_int16(out))
        return false;
    // Has to come before the cast to size_t, which turns a negative number into a huge one.
    if (out < 0)
        return damaged("negative count");
    if (static_cast<size_t>(out) * min_item_bytes > cursor_.remaining())
        return damaged("count beyond the end of the file");
    return true;
}

// File positions count from 1, so position 3 is table_[2]. Only the address is taken, which lets a
// class refer to one that is read later; the table is allocated in full beforehand and never
// moves.
bool ImageLoader::read_class_position(const class_entry*& out)
{
    int16_t position = 0;
    if (!read_int16(position))
        return false;
    if (position < 1 || position > count_)
        return damaged("class position out of range");
    out = &table_[position - 1];
    return true;
}

// An empty text leaves the pointer null and has no terminator byte to skip. For other texts
// read_count covers the characters alone, so the read below asks for one byte more and can still
// fail.
bool ImageLoader::read_text(char*& text, int16_t& length)
{
    if (!read_count(length, 1))
        return false;
    if (length == 0)
        return true;
    // The stored terminator is not trusted: the copy is ended at the stated length.
    const uint8_t* const bytes = read_bytes(cursor_, static_cast<size_t>(length) + 1);
    if (bytes == nullptr)
        return damaged("text ends early");
    text = allocate<char>(static_cast<size_t>(length) + 1, alloc_line_text);
    std::copy(bytes, bytes + length, text);
    text[length] = '\0';
    return true;
}

// Reads a type number and its payload, calling itself for the elements of lists and structures. A
// variable's own value has depth 0, so an element at depth 32 is still read and one at depth 33 is
// refused. The context is only used to name the class and variable in a message.
bool ImageLoader::read_value(class_value& value, const char* context, int depth)
{
    if (depth > max_value_depth)
        return damaged("values nested too deeply");
    int16_t type = 0;
    if (!read_int16(type))
        return false;
    // The types run without a gap from 1 to 7, so after this test the default case below is
    // reached by lists and structures alone.
    if (type < CLASS_VALUE_INT16 || type > CLASS_VALUE_CLASS)
        return fail(1, "Invalid class variable tag %d in %s\n", type, context);
    // Stored before the payload is read, so that free_value knows what to free if the read fails
    // halfway.
    value.type = type;
    switch (type) {
    case CLASS_VALUE_INT16:
        return read_int16(value.payload.int16);
    case CLASS_VALUE_INT32:
        value.payload.int32 = read_i32(cursor_);
        return !cursor_.failed || damaged("ends early");
    case CLASS_VALUE_TEXT:
        return read_text(value.payload.text, value.count);
    case CLASS_VALUE_CLASS:
        return read_class_position(value.payload.class_ref);
    case CLASS_VALUE_ENUM: {
        int16_t count = 0;
        if (!read_count(count, 2))
            return false;
        if (count > 0)
            value.payload.enums = allocate<int16_t>(static_cast<size_t>(count), alloc_line_enum);
        // Set only once the array exists. A refused count leaves it at 0 with a null pointer.
        value.count = count;
        for (int i = 0; i < count; ++i) {
            if (!read_int16(value.payload.enums[i]))
                return false;
        }
        return true;
    }
    default: {
        int16_t count = 0;
        if (!read_count(count, min_value_bytes))
            return false;
        if (count > 0) {
            const int line = type == CLASS_VALUE_LIST ? alloc_line_list : alloc_line_struct;
            value.payload.items = allocate<class_value>(static_cast<size_t>(count), line);
        }
        // Set before the elements are read: if one of them fails, free_value walks the whole
        // array, and the elements not reached yet are zeroed and hold nothing to free.
        value.count = count;
        for (int i = 0; i < count; ++i) {
            if (!read_value(value.payload.items[i], context, depth + 1))
                return false;
        }
        return true;
    }
    }
}

bool ImageLoader::read_variables(class_entry& entry)
{
    // Points at the null link where the next variable belongs, first the head of the entry and
    // then the last variable's next. Appending there keeps the file order, which class_find_var
    // relies on to return the first of two variables with the same tag.
    class_var** tail = &entry.vars;
    for (;;) {
        int16_t tag = 0;
        if (!read_int16(tag))
            return false;
        if (tag < 0)
            return true;
        // The variable is linked into the entry before its value is read, so a failure inside the
        // value still leaves it where free_table finds it.
        class_var* const var = allocate_one<class_var>(alloc_line_var);
        var->tag = tag;
        *tail = var;
        tail = &var->next;
        // A class named TANK with tag 5 gives "TANK(5)"; a long name is cut to fit, which only
        // shortens the message.
        char context[160];
        std::snprintf(context, sizeof context, "%s(%d)", entry.name ? entry.name : "", tag);
        if (!read_value(var->value, context, 0))
            return false;
    }
}

bool ImageLoader::read_class(class_entry& entry)
{
    int16_t name_length = 0;
    // The order of these reads is the file layout, and the chain stops at the first one that
    // fails.
    if (!read_text(entry.name, name_length) || !read_int16(entry.id) ||
        !read_count(entry.parent_count, 2) || !read_int16(entry.concrete_index))
        return false;
    // Concrete indices select object types; a negative one could never be a valid type.
    if (entry.concrete_index < 0)
        return damaged("negative concrete index");
    // The pointer stays null for a class without parents; the loops over parents are bounded by
    // the count and do not touch it then.
    if (entry.parent_count > 0)
        entry.parents = allocate<const class_entry*>(static_cast<size_t>(entry.parent_count), alloc_line_parents);
    for (int i = 0; i < entry.parent_count; ++i) {
        if (!read_class_position(entry.parents[i]))
            return false;
    }
    return read_variables(entry);
}

// Inherited lookups walk the parents recursively, so a class that is its own ancestor would
// never end them.
bool ImageLoader::check_parent_cycles()
{
    // A depth-first walk with its own stack, since a chain of parents may be as long as the table
    // and recursion would use that much call stack. A class is on_path while its ancestors are
    // being followed, and finished once none of them leads back to it. If class 1 has parent 2 and
    // class 2 has parent 1, the walk goes from index 0 to index 1, meets index 0 still on_path and
    // refuses the file, naming class 1.
    enum : uint8_t { unvisited, on_path, finished };
    std::vector<uint8_t> state(static_cast<size_t>(count_), unvisited);
    std::vector<std::pair<int, int>> path;  // class index, next parent to visit
    for (int start = 0; start < count_; ++start) {
        if (state[start] != unvisited)
            continue;
        state[start] = on_path;
        path.emplace_back(start, 0);
        while (!path.empty()) {
            const int index = path.back().first;
            const int next = path.back().second;
            const class_entry& entry = table_[index];
            // All parents are done without meeting a cycle, so later walks may skip this class.
            if (next == entry.parent_count) {
                state[index] = finished;
                path.pop_back();
                continue;
            }
            // Moved on before the parent is pushed, so the walk resumes with the next parent when
            // it returns here. The push may move the vector's storage, so no reference to the last
            // element is kept across it.
            ++path.back().second;
            const int parent = static_cast<int>(entry.parents[next] - table_);
            if (state[parent] == on_path)
                return fail(1, "Damaged class file %s: class %d inherits from itself", file_name_, parent + 1);
            // A finished parent is passed over, so two classes sharing an ancestor are no cycle
            // and the ancestor is walked only once.
            if (state[parent] == unvisited) {
                state[parent] = on_path;
                path.emplace_back(parent, 0);
            }
        }
    }
    return true;
}

// Reads the class count, every class and then checks the inheritance graph, which needs all parent
// pointers in place. Bytes after the last class are not looked at.
bool ImageLoader::load()
{
    int16_t count = 0;
    if (!read_count(count, min_class_bytes))
        return false;
    // Set before any class is read, because read_class_position checks against it.
    count_ = count;
    if (count_ > 0)
        table_ = allocate<class_entry>(static_cast<size_t>(count_), alloc_line_table);
    for (int i = 0; i < count_; ++i) {
        if (!read_class(table_[i]))
            return false;
    }
    return check_parent_cycles();
}

// Gives every abstract class the list of concrete classes that derive from it, in table order.
void link_subclasses(class_entry* table, int count)
{
    // Reused for every abstract class, so that the exact size is known before the entry's own
    // array is allocated. The search calls class_derives_from, which recurses, so the table must
    // have passed the cycle check first.
    std::vector<const class_entry*> found;
    for (int b = 0; b < count; ++b) {
        class_entry& base = table[b];
        // Concrete classes get no list and keep a subclass count of 0, since class_pick_concrete
        // answers for them with their own index.
        if (base.concrete_index != 0)
            continue;
        found.clear();
        for (int a = 0; a < count; ++a) {
            const class_entry& derived = table[a];
            if (a != b && derived.concrete_index != 0 && derived.parent_count > 0 &&
                class_derives_from(&derived, &base))
                found.push_back(&derived);
        }
        // Fits an int16: the class count was read as one, and the base itself is never in its
        // list.
        base.subclass_count = static_cast<int16_t>(found.size());
        if (found.empty())
            continue;
        base.subclasses = allocate<const class_entry*>(found.size(), alloc_line_subclasses);
        std::copy(found.begin(), found.end(), base.subclasses);
    }
}

// Prints what link_subclasses stored, so it has to run after it. Writes only when a log is open
// and the debug level is 4 or more.
void log_subclasses(const class_entry* table, int count)
{
    if (debug_log == nullptr || debug_level <= 3)
        return;
    for (int b = 0; b < count; ++b) {
        const class_entry& base = table[b];
        if (base.concrete_index != 0)
            continue;
        const char* const name = base.name ? base.name : "";
        if (base.subclass_count == 0) {
            std::fprintf(debug_log, "abstract class %s (%d) has no concrete subclasses\n", name, base.id);
            continue;
        }
        std::fprintf(debug_log, "abstract class %s (%d) has %d concrete subclass%s:\n", name, base.id,
                     base.subclass_count, base.subclass_count == 1 ? "" : "es");
        for (int i = 0; i < base.subclass_count; ++i) {
            const class_entry& sub = *base.subclasses[i];
            std::fprintf(debug_log, "%s (id = %d)\n", sub.name ? sub.name : "", sub.id);
        }
    }
}

// Folds the ASCII letters only and does not depend on the locale.
char fold_case(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares without a copy, so a name of any length is safe; a space in the wanted name stands
// for the underscore the file uses.
bool name_matches(const char* stored, const char* wanted)
{
    // A class without a name matches nothing, not even an empty wanted name.
    if (stored == nullptr)
        return false;
    for (;; ++stored, ++wanted) {
        // Only the wanted name is changed: "Light tank" finds "LIGHT_TANK", while a stored name
        // that contains a space cannot be matched.
        const char w = *wanted == ' ' ? '_' : *wanted;
        if (fold_case(*stored) != fold_case(w))
            return false;
        // Both texts end here, because the characters were just found equal. When one is shorter,
        // its zero byte meets a character of the other and the test above fails, so neither is
        // read past its end.
        if (*stored == '\0')
            return true;
    }
}

bool holds_values(const class_value* value)
{
    return value != nullptr && (value->type == CLASS_VALUE_LIST || value->type == CLASS_VALUE_STRUCT);
}

}  // namespace

// Everything that can refuse the image happens before the shared table is touched.
bool class_load_image(std::span<const uint8_t> image, const char* file_name, ClassLoadFailure& failure)
{
    ImageLoader loader(image, file_name, failure);
    if (!loader.load())
        return false;
    const auto [table, count] = loader.release();
    link_subclasses(table, count);
    log_subclasses(table, count);
    // Has to come before the two assignments, since it frees whatever class_table holds and then
    // clears both globals.
    class_free_all();
    class_table = table;
    class_count = count;
    return true;
}

void class_load(const char* file_name)
{
    VfsFile file(file_name);
    if (!file.isOpen())
        class_fatal(1, "Failed to open %s", file_name);
    const auto image = file.readAll();
    if (!image)
        class_fatal(1, "Failed to open %s", file_name);
    ClassLoadFailure failure{};
    // The message goes in as an argument and not as the format, because it may contain a class
    // name from the file with a percent sign in it.
    if (!class_load_image(*image, file_name, failure))
        class_fatal(failure.exit_code, "%s", failure.message);
}

void class_check()
{
    // Objects index the object-type table with a concrete index, so every one must name a type.
    for (int i = 0; i < class_count; ++i) {
        const class_entry& entry = class_table[i];
        // The lower bound needs no test here, as read_class refuses a negative concrete index.
        if (entry.concrete_index >= object_type_count)
            class_fatal(1, "Class %s refers to object type %d, (max %d)\n", entry.name ? entry.name : "",
                        entry.concrete_index, object_type_count);
    }
}

const class_entry* class_find_by_id(int id)
{
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].id == id)
            return &class_table[i];
    }
    // The comparison only chooses the message. With 50 classes, a missing id 7 is reported as not
    // found and a missing id 80 as out of range.
    if (id < class_count)
        class_fatal(1, "No class found for %d\n", id);
    class_fatal(1, "Out of range class index %d, (max %d)\n", id, class_count);
}

// Index 0 is shared by the abstract classes, so asking for 0 gives the first of them in the table.
const class_entry* class_find_by_index(int concrete_index)
{
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].concrete_index == concrete_index)
            return &class_table[i];
    }
    // A negative index has no object type whose model could be named.
    if (concrete_index >= 0 && concrete_index < object_type_count) {
        const char* const model = object_type_files[concrete_index].model_file;
        class_fatal(1, "No class found for %d(%s)\n", concrete_index, model ? model : "");
    }
    class_fatal(1, "Out of range class index %d, (max %d)\n", concrete_index, object_type_count);
}

const class_entry* class_lookup_by_name(const char* name)
{
    // A null name is searched as an empty text.
    const char* const wanted = name ? name : "";
    for (int i = 0; i < class_count; ++i) {
        if (name_matches(class_table[i].name, wanted))
            return &class_table[i];
    }
    return nullptr;
}

const class_entry* class_find_by_name(const char* name)
{
    if (const class_entry* const entry = class_lookup_by_name(name))
        return entry;
    class_fatal(1, "No class found for %s\n", name ? name : "");
}

// Recurses through the parents and stops at the first hit. It ends because the loader refused any
// graph with a cycle.
const class_var* class_find_var(const class_entry* entry, int tag)
{
    if (entry == nullptr)
        return nullptr;
    for (const class_var* var = entry->vars; var != nullptr; var = var->next) {
        if (var->tag == tag)
            return var;
    }
    for (int i = 0; i < entry->parent_count; ++i) {
        if (const class_var* const inherited = class_find_var(entry->parents[i], tag))
            return inherited;
    }
    return nullptr;
}

// Accepts a structure as well as a list, since both keep their elements in payload.items; the
// structure accessor differs only in its message. class_fatal does not return, so the index is in
// range below.
const class_value* class_value_list_at(const class_value* value, int i)
{
    if (!holds_values(value) || i < 0 || i >= value->count)
        class_fatal(-1, "Bounds overflow in Class list reference");
    return &value->payload.items[i];
}

const class_value* class_value_struct_at(const class_value* value, int i)
{
    if (!holds_values(value) || i < 0 || i >= value->count)
        class_fatal(-1, "Element overflow in Class structure reference");
    return &value->payload.items[i];
}

int16_t class_value_enum_at(const class_value* value, int i)
{
    // The type is tested before the count and the array are used, as a list also has a count but
    // keeps other data in the payload.
    if (value == nullptr || value->type != CLASS_VALUE_ENUM || i < 0 || i >= value->count)
        class_fatal(-1, "overflow in enum list Class reference");
    return value->payload.enums[i];
}

// Take an abstract class A, a concrete B with parent A and a concrete C with parent B. B derives
// from A, but C does not, because the search stops at the concrete B; A's subclass list therefore
// holds B alone. A class does not derive from itself. The recursion relies on the loader's cycle
// check to end.
bool class_derives_from(const class_entry* descendant, const class_entry* ancestor)
{
    if (descendant == nullptr || ancestor == nullptr)
        return false;
    for (int i = 0; i < descendant->parent_count; ++i) {
        const class_entry* const parent = descendant->parents[i];
        if (parent == ancestor)
            return true;
        if (parent->concrete_index == 0 && class_derives_from(parent, ancestor))
            return true;
    }
    return false;
}

int class_pick_concrete(int position)
{
    if (position < 0 || position >= class_count)
        class_fatal(1, "Out of range class index %d, (max %d)\n", position, class_count);
    const class_entry& entry = class_table[position];
    if (entry.concrete_index != 0)
        return entry.concrete_index;
    // Also keeps the remainder below from dividing by zero.
    if (entry.subclass_count == 0)
        class_fatal(-1, "Create \"%s\" failed - no concreate sub-classes", entry.name ? entry.name : "");
    // link_subclasses puts only concrete classes in the list, so the result is never 0.
    return entry.subclasses[game_rand() % entry.subclass_count]->concrete_index;
}

// Clearing both globals makes a second call, or a call before the first load, do nothing.
void class_free_all()
{
    free_table(class_table, class_count);
    class_table = nullptr;
    class_count = 0;
}
