// The object class registry: every kind of simulated object as a class in an inheritance graph,
// read from "objclass.dat" at start-up and read-only until shutdown.
//
// A concrete class names one object type by its concrete index (the index into the object-type
// table); an abstract class has concrete index 0. Classes carry typed class variables that the
// object code reads (weapon loads, mounts, base names). Failed lookups are fatal: the data is part
// of the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct class_entry;

// Value types of a class variable, as stored in the file.
enum : int16_t {
    CLASS_VALUE_INT16 = 1,
    CLASS_VALUE_LIST = 2,
    CLASS_VALUE_ENUM = 3,
    CLASS_VALUE_STRUCT = 4,
    CLASS_VALUE_INT32 = 5,
    CLASS_VALUE_TEXT = 6,
    CLASS_VALUE_CLASS = 7,
};

// A tagged value. `count` is the element count of lists, enums and structures, the length of a
// text, and 0 for the scalar types.
struct class_value {
    int16_t type;
    int16_t count;
    union {
        int16_t int16;                // CLASS_VALUE_INT16
        int32_t int32;                // CLASS_VALUE_INT32
        class_value* items;           // CLASS_VALUE_LIST and CLASS_VALUE_STRUCT: `count` values
        int16_t* enums;               // CLASS_VALUE_ENUM: `count` numbers
        char* text;                   // CLASS_VALUE_TEXT: null when the length is 0
        const class_entry* class_ref; // CLASS_VALUE_CLASS: an entry of class_table
    } payload;
};

// One class variable; a class's own variables in file order.
struct class_var {
    class_var* next;
    int16_t tag;
    class_value value;
};

struct class_entry {
    char* name;                      // null when the file gives an empty name
    int16_t id;
    int16_t concrete_index;          // 0 for an abstract class
    int16_t parent_count;
    int16_t subclass_count;          // concrete classes deriving from this abstract class
    const class_entry** parents;     // parent_count entries, in file order
    const class_entry** subclasses;  // subclass_count entries, in table order; null when none
    class_var* vars;
};

// All classes in file order; a class's position in the file (from 1) is its index here plus 1.
extern class_entry* class_table;
extern int class_count;

// Loads the registry through the file layer. A missing or damaged file is fatal.
void class_load(const char* file_name);

// Why a registry image was refused: the fatal message and the exit code the process ends with.
struct ClassLoadFailure {
    char message[384];
    int exit_code;
};

// Builds the registry from a whole file image (`file_name` only names it in messages). On success
// the previous registry is freed and replaced; on refusal the current registry is kept, `failure`
// says why and the result is false.
bool class_load_image(std::span<const uint8_t> image, const char* file_name, ClassLoadFailure& failure);

// The verification step of start-up; the loader has already checked everything.
void class_check();

// The first entry with that id; fatal when there is none.
const class_entry* class_find_by_id(int id);

// The first entry with that concrete index; fatal when there is none.
const class_entry* class_find_by_index(int concrete_index);

// The first entry whose name equals `name` without regard to case, spaces in `name` read as "_";
// fatal when there is none.
const class_entry* class_find_by_name(const char* name);
// The same entry, or null when there is none.
const class_entry* class_lookup_by_name(const char* name);

// The variable with that tag: the class's own first, then each parent's in parent order, depth
// first, so an own value hides an inherited one. Null when no class in the chain has it.
const class_var* class_find_var(const class_entry* entry, int tag);

// Element i of a list, field i of a structure, element i of an enum list. An index outside the
// value (or a value of another kind) is fatal.
const class_value* class_value_list_at(const class_value* value, int i);
const class_value* class_value_struct_at(const class_value* value, int i);
int16_t class_value_enum_at(const class_value* value, int i);

// True when `descendant` has `ancestor` as a parent, or has an abstract parent that derives from
// it. A concrete parent's own ancestors are not followed.
bool class_derives_from(const class_entry* descendant, const class_entry* ancestor);

// For the class at `position` (from 0): its own concrete index when concrete (no random draw);
// for an abstract class the concrete index of one of its concrete subclasses at random. Fatal for
// an abstract class without concrete subclasses.
int class_pick_concrete(int position);

// Frees the whole registry; lookups after this are fatal.
void class_free_all();
