/*
 * Writes class files in memory with ClassFileWriter, loads them with class_load_image and checks
 * the registry they produce. Files name classes by position from 1, while the loaded entries point
 * straight into class_table, which counts from 0. The table and its count are global, so the
 * fixture loads the sample before a test and frees it afterwards. A refused image returns false
 * with a message and exit code and keeps the previous registry; a failed lookup ends the process,
 * which the death tests observe in a child process. The final test uses the demo data and is
 * skipped when that is not built.
 */
#include "core/class_registry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/class_file_writer.h"
#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/object_type_codec.h"
#include "core/object_types.h"
#include "core/random.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using Parents = std::vector<int16_t>;

// Positions (from 1) of the sample registry:
//   1 SHIP_FAMILY   abstract                   var 5 = 50
//   2 WING          abstract  <- 1             var 1 = 22, var 4 = 40
//   3 Light_Fighter concrete 5 <- 2, 6 (later) var 1 = 5, var 3 = 70000 (int32)
//   4 TUG           concrete 6 <- 1            var 1 = 33
//   5 DRONE         concrete 7 <- 4 (a concrete parent)
//   6 ARMED         abstract                   var 2 = "armed", var 4 = 41, var 5 = 51
//   7 EMPTY_FAMILY  abstract
//   8 (no name)     abstract  <- 7
//   9 ORPHAN        concrete 9, id 103 like TUG; one variable of every value type
constexpr int sample_count = 9;

// The calls must follow the order of the table above, because parents and class references are
// positions in it. The count given to the writer has to equal the number of classes begun, and a
// variable tag is followed by exactly one value.
std::vector<uint8_t> sample_image()
{
    ClassFileWriter w(sample_count);
    const auto int16_var = [&w](int16_t tag, int16_t value) {
        w.variable(tag);
        w.int16_value(value);
    };
    w.begin_class("SHIP_FAMILY", 100, 0, Parents{});
    int16_var(5, 50);
    w.end_class();
    w.begin_class("WING", 101, 0, Parents{1});
    int16_var(1, 22);
    int16_var(4, 40);
    w.end_class();
    // Parent 6 has not been written yet at this point, so the loader must accept references to
    // later entries and cannot copy anything from a parent while reading.
    w.begin_class("Light_Fighter", 102, 5, Parents{2, 6});
    int16_var(1, 5);
    w.variable(3);
    // 70000 does not fit into 16 bits, so this value needs the wider type.
    w.int32_value(70000);
    w.end_class();
    w.begin_class("TUG", 103, 6, Parents{1});
    int16_var(1, 33);
    w.end_class();
    w.begin_class("DRONE", 104, 7, Parents{4});
    w.end_class();
    w.begin_class("ARMED", 105, 0, Parents{});
    w.variable(2);
    w.text_value("armed");
    int16_var(4, 41);
    int16_var(5, 51);
    w.end_class();
    w.begin_class("EMPTY_FAMILY", 106, 0, Parents{});
    w.end_class();
    w.begin_class("", 107, 0, Parents{7});
    w.end_class();
    w.begin_class("ORPHAN", 103, 9, Parents{});
    int16_var(1, -5);
    w.variable(2);
    w.int32_value(-100000);
    w.variable(3);
    w.text_value("hello world");
    w.variable(4);
    w.text_value("");
    w.variable(5);
    w.class_ref_value(4);
    w.variable(6);
    w.enum_value(Parents{3, -1, 7});
    w.variable(7);
    // The three elements are an int16, a struct of two members and an empty list. Just the counts
    // mark where a nested value ends, so the values that follow must match them.
    w.list_value(3);
    w.int16_value(1);
    w.struct_value(2);
    w.int16_value(2);
    w.class_ref_value(1);
    w.list_value(0);
    w.variable(8);
    w.struct_value(2);
    w.text_value("a");
    w.int32_value(9);
    w.end_class();
    return w.bytes();
}

// Turns a position of the sample table into an entry: at(3) is class_table[2]. The position is not
// checked, and the reference is good only until the registry is loaded again or freed.
const class_entry& at(int position)
{
    return class_table[position - 1];
}

// Looks the tag up as the game would, inherited values included. A missing variable fails the test
// but still returns an empty value, static so that the reference outlives the call, and the caller
// can go on without a null pointer.
const class_value& var_of(int position, int tag)
{
    const class_var* const var = class_find_var(&at(position), tag);
    EXPECT_NE(var, nullptr) << "class " << position << " tag " << tag;
    static const class_value none{};
    return var ? var->value : none;
}

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { load(sample_image()); }
    void TearDown() override { class_free_all(); }

    // ASSERT_TRUE leaves only this function, which has to return void for it; after a failed load
    // the caller carries on. Loading over an existing registry is allowed, as the debug log test
    // does.
    static void load(const std::vector<uint8_t>& image)
    {
        ClassLoadFailure failure{};
        ASSERT_TRUE(class_load_image(image, "test.dat", failure)) << failure.message;
    }
};

TEST_F(ClassRegistryTest, LoadsEntriesInFileOrder)
{
    ASSERT_EQ(class_count, sample_count);
    EXPECT_STREQ(at(3).name, "Light_Fighter");
    EXPECT_EQ(at(3).id, 102);
    EXPECT_EQ(at(3).concrete_index, 5);
    ASSERT_EQ(at(3).parent_count, 2);
    // Parents are compared by address, since the file's positions must have become pointers into
    // the same table.
    EXPECT_EQ(at(3).parents[0], &at(2));
    EXPECT_EQ(at(3).parents[1], &at(6)) << "a parent later in the file";
    EXPECT_EQ(at(8).name, nullptr) << "an empty name is no name";
    EXPECT_EQ(at(7).vars, nullptr) << "an empty variable list";
    EXPECT_EQ(at(1).parent_count, 0);
}

TEST_F(ClassRegistryTest, AbstractClassesListTheirConcreteSubclasses)
{
    struct Case {
        int position;
        std::vector<int> subclasses;
    };
    // SHIP_FAMILY gets Light_Fighter through the abstract WING and TUG directly. The order is
    // checked too, because class_pick_concrete chooses by place in this list.
    const Case cases[] = {
        // DRONE comes only through the concrete TUG, so it is no subclass of SHIP_FAMILY.
        {1, {3, 4}},
        {2, {3}},
        {6, {3}},
        {7, {}},  // its only derived class is abstract
        {8, {}},
        {3, {}},  // concrete classes list nothing
        {4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const class_entry& entry = at(c.position);
        ASSERT_EQ(entry.subclass_count, static_cast<int>(c.subclasses.size()));
        // No subclasses must mean a null pointer, not an empty array.
        if (c.subclasses.empty()) {
            EXPECT_EQ(entry.subclasses, nullptr);
        }
        for (size_t i = 0; i < c.subclasses.size(); ++i)
            EXPECT_EQ(entry.subclasses[i], &at(c.subclasses[i]));
    }
}

// A direct parent counts whatever its kind, but the search climbs further only through parents
// that are abstract. DRONE therefore derives from TUG and not from SHIP_FAMILY, in line with the
// subclass lists.
TEST_F(ClassRegistryTest, DerivationFollowsOnlyAbstractParents)
{
    struct Case {
        int descendant;
        int ancestor;
        bool derives;
    };
    const Case cases[] = {
        {3, 2, true},   // direct parent
        {3, 1, true},   // through the abstract WING
        {3, 6, true},   // second parent
        {5, 4, true},   // a concrete parent itself
        {5, 1, false},  // not through the concrete TUG
        {1, 2, false},  // not downwards
        {3, 3, false},  // not itself
        {9, 1, false},
        {8, 7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(class_derives_from(&at(c.descendant), &at(c.ancestor)), c.derives)
            << c.descendant << " from " << c.ancestor;
    // A null descendant is answered with false instead of being an error.
    EXPECT_FALSE(class_derives_from(nullptr, &at(1)));
}

// The search takes the class itself, then a parent with its whole ancestry before the next parent.
// Tag 5 of Light_Fighter goes through WING to SHIP_FAMILY and stops at 50, so ARMED's 51 is not
// reached.
TEST_F(ClassRegistryTest, VariablesAreInheritedDepthFirstInParentOrder)
{
    struct Case {
        int position;
        int tag;
        int value;
    };
    const Case cases[] = {
        {3, 1, 5},   // own value hides WING's 22
        {3, 4, 40},  // first parent before the second
        {3, 5, 50},  // first parent's ancestors before the second parent
        {5, 1, 33},  // from a concrete parent
        {2, 5, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(var_of(c.position, c.tag).payload.int16, c.value) << c.position << " tag " << c.tag;
    // Tag 2 exists only in ARMED, so the search has to return from the first parent's branch and
    // try the second.
    EXPECT_STREQ(var_of(3, 2).payload.text, "armed");
    EXPECT_EQ(var_of(3, 3).payload.int32, 70000);
    // A missing variable gives null, unlike a missing class, which ends the process.
    EXPECT_EQ(class_find_var(&at(3), 9), nullptr);
    EXPECT_EQ(class_find_var(&at(7), 1), nullptr);
    EXPECT_EQ(class_find_var(nullptr, 1), nullptr);
}

TEST_F(ClassRegistryTest, ValuesOfEveryType)
{
    // The type is checked along with the payload because it tells which payload member may be
    // read.
    EXPECT_EQ(var_of(9, 1).type, CLASS_VALUE_INT16);
    EXPECT_EQ(var_of(9, 1).payload.int16, -5);
    EXPECT_EQ(var_of(9, 2).type, CLASS_VALUE_INT32);
    EXPECT_EQ(var_of(9, 2).payload.int32, -100000);

    const class_value& text = var_of(9, 3);
    EXPECT_EQ(text.type, CLASS_VALUE_TEXT);
    // The count is the text's length without its terminator.
    EXPECT_EQ(text.count, 11);
    EXPECT_STREQ(text.payload.text, "hello world");
    const class_value& empty = var_of(9, 4);
    // A text of count 0 has no pointer at all, so readers must check before using it as a string.
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.payload.text, nullptr);

    EXPECT_EQ(var_of(9, 5).type, CLASS_VALUE_CLASS);
    // The file stores position 4; after loading it is the address of that entry.
    EXPECT_EQ(var_of(9, 5).payload.class_ref, &at(4));

    const class_value& numbers = var_of(9, 6);
    ASSERT_EQ(numbers.count, 3);
    EXPECT_EQ(class_value_enum_at(&numbers, 0), 3);
    EXPECT_EQ(class_value_enum_at(&numbers, 1), -1);
    EXPECT_EQ(class_value_enum_at(&numbers, 2), 7);

    const class_value& list = var_of(9, 7);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(class_value_list_at(&list, 0)->payload.int16, 1);
    // Elements of a list are full values, so a struct in it is opened with the struct accessor,
    // member by member.
    const class_value* const pair = class_value_list_at(&list, 1);
    EXPECT_EQ(pair->type, CLASS_VALUE_STRUCT);
    EXPECT_EQ(class_value_struct_at(pair, 0)->payload.int16, 2);
    EXPECT_EQ(class_value_struct_at(pair, 1)->payload.class_ref, &at(1));
    EXPECT_EQ(class_value_list_at(&list, 2)->count, 0);

    const class_value& record = var_of(9, 8);
    EXPECT_STREQ(class_value_struct_at(&record, 0)->payload.text, "a");
    EXPECT_EQ(class_value_struct_at(&record, 1)->payload.int32, 9);
}

TEST_F(ClassRegistryTest, LookupsFindTheFirstMatch)
{
    EXPECT_EQ(class_find_by_id(103), &at(4)) << "TUG comes before ORPHAN of the same id";
    EXPECT_EQ(class_find_by_id(107), &at(8));
    EXPECT_EQ(class_find_by_index(6), &at(4));
    EXPECT_EQ(class_find_by_index(9), &at(9));
    EXPECT_EQ(class_find_by_index(0), &at(1)) << "every abstract class has concrete index 0";
    // Names match without regard to case, and a space stands for an underscore: "light fighter"
    // finds "Light_Fighter".
    for (const char* name : {"Light_Fighter", "light fighter", "LIGHT FIGHTER", "lIgHt_FiGhTeR"})
        EXPECT_EQ(class_find_by_name(name), &at(3)) << name;
    EXPECT_EQ(class_find_by_name("orphan"), &at(9));
}

TEST_F(ClassRegistryTest, ConcreteClassPicksItselfWithoutDrawing)
{
    // The argument is a table index from 0: 2 is Light_Fighter with concrete index 5, 8 is ORPHAN
    // with 9. The state equals the seed until a number is drawn, so a state of 99 afterwards
    // proves that no draw took place.
    game_srand(99);
    EXPECT_EQ(class_pick_concrete(2), 5);
    EXPECT_EQ(class_pick_concrete(8), 9);
    EXPECT_EQ(game_rand_state, 99u);
}

TEST_F(ClassRegistryTest, AbstractClassPicksASubclassWithOneDraw)
{
    // Many seeds are tried so that both subclasses have a chance to come up.
    for (unsigned seed = 1; seed <= 50; ++seed) {
        game_srand(seed);
        // The draw is made once here to know its value and the state it leaves. Seeding again
        // gives the pick the same starting point, and comparing the states afterwards catches a
        // second draw, which would shift the later random numbers of the game.
        const int draw = game_rand();
        const uint32_t after_one_draw = game_rand_state;
        game_srand(seed);
        // SHIP_FAMILY's subclasses are Light_Fighter (5) and TUG (6), chosen by draw mod 2.
        EXPECT_EQ(class_pick_concrete(0), draw % 2 == 0 ? 5 : 6);
        EXPECT_EQ(game_rand_state, after_one_draw);
    }
}

TEST_F(ClassRegistryTest, DebugLogListsSubclassesAboveLevelThree)
{
    // The log stream and level are global, so they are put back for the tests that follow.
    FILE* const saved_log = debug_log;
    const int saved_level = debug_level;
    debug_log = std::tmpfile();
    ASSERT_NE(debug_log, nullptr);
    // 4 is the lowest level above three.
    debug_level = 4;
    // The lines are written while an image loads, so the sample has to be loaded again with the
    // log open.
    load(sample_image());
    std::rewind(debug_log);
    std::string text;
    // c is an int because EOF must stay distinct from every character.
    for (int c = std::fgetc(debug_log); c != EOF; c = std::fgetc(debug_log))
        text += static_cast<char>(c);
    std::fclose(debug_log);
    debug_log = saved_log;
    debug_level = saved_level;
    // Concrete classes get no line, one subclass uses the singular, and the class without a name
    // leaves two spaces before its id.
    EXPECT_EQ(text,
              "abstract class SHIP_FAMILY (100) has 2 concrete subclasses:\n"
              "Light_Fighter (id = 102)\n"
              "TUG (id = 103)\n"
              "abstract class WING (101) has 1 concrete subclass:\n"
              "Light_Fighter (id = 102)\n"
              "abstract class ARMED (105) has 1 concrete subclass:\n"
              "Light_Fighter (id = 102)\n"
              "abstract class EMPTY_FAMILY (106) has no concrete subclasses\n"
              "abstract class  (107) has no concrete subclasses\n");
}

TEST_F(ClassRegistryTest, TruncatedImageIsRefusedAtEveryLength)
{
    const std::vector<uint8_t> image = sample_image();
    // Remembered so that the end of the test can show that the refused loads neither replaced nor
    // moved the table.
    const class_entry* const loaded = class_table;
    // Runs over the proper prefixes, from no bytes to one byte short. The header promises nine
    // classes, so a cut anywhere leaves something unread.
    for (size_t length = 0; length < image.size(); ++length) {
        ClassLoadFailure failure{};
        const std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_FALSE(class_load_image(cut, "test.dat", failure)) << "length " << length;
        EXPECT_EQ(failure.exit_code, 1);
        // rfind with position 0 looks only at the start, so a result of 0 means that the message
        // begins with this text.
        EXPECT_EQ(std::string(failure.message).rfind("Damaged class file test.dat: ", 0), 0u) << failure.message;
    }
    EXPECT_EQ(class_table, loaded) << "a refused image keeps the registry";
    EXPECT_EQ(class_count, sample_count);
}

TEST_F(ClassRegistryTest, MalformedImagesAreRefused)
{
    // body writes what follows the class count. class_count comes last so that most cases can
    // leave it out and get 1.
    struct Case {
        const char* what;
        std::function<void(ClassFileWriter&)> body;  // after a class count of 1
        const char* message;
        int16_t class_count = 1;
    };
    const auto one_class = [](const std::function<void(ClassFileWriter&)>& vars) {
        // vars is captured by value because the returned function outlives the reference passed to
        // one_class.
        return [vars](ClassFileWriter& w) {
            w.begin_class("BAD", 1, 0, Parents{});
            vars(w);
            w.end_class();
        };
    };
    // In "tag 8 in BAD(3)" the 8 is the bad value type and the 3 the variable's tag. put_int16
    // writes types and counts directly where the typed calls would not produce them. With one
    // class in the file, 1 is the only valid position, so 0 and 2 test both sides of the range.
    const Case cases[] = {
        {"value type 8", one_class([](ClassFileWriter& w) { w.variable(3); w.put_int16(8); }),
         "Invalid class variable tag 8 in BAD(3)\n"},
        {"value type 0", one_class([](ClassFileWriter& w) { w.variable(2); w.put_int16(0); }),
         "Invalid class variable tag 0 in BAD(2)\n"},
        {"value type inside a list",
         one_class([](ClassFileWriter& w) { w.variable(4); w.list_value(1); w.put_int16(-3); }),
         "Invalid class variable tag -3 in BAD(4)\n"},
        {"negative class count", [](ClassFileWriter&) {}, "negative count", -1},
        {"class count beyond the file", [](ClassFileWriter&) {}, "count beyond the end of the file", 1000},
        {"parent position 0", [](ClassFileWriter& w) { w.begin_class("BAD", 1, 0, Parents{0}); w.end_class(); },
         "class position out of range"},
        {"parent position past the table",
         [](ClassFileWriter& w) { w.begin_class("BAD", 1, 0, Parents{2}); w.end_class(); },
         "class position out of range"},
        {"class reference 0", one_class([](ClassFileWriter& w) { w.variable(1); w.class_ref_value(0); }),
         "class position out of range"},
        {"class reference past the table", one_class([](ClassFileWriter& w) { w.variable(1); w.class_ref_value(2); }),
         "class position out of range"},
        {"negative list count", one_class([](ClassFileWriter& w) { w.variable(1); w.list_value(-1); }),
         "negative count"},
        {"negative enum count", one_class([](ClassFileWriter& w) { w.variable(1); w.put_int16(CLASS_VALUE_ENUM); w.put_int16(-2); }),
         "negative count"},
        {"negative text length", one_class([](ClassFileWriter& w) { w.variable(1); w.put_int16(CLASS_VALUE_TEXT); w.put_int16(-4); }),
         "negative count"},
        {"list count beyond the file", one_class([](ClassFileWriter& w) { w.variable(1); w.list_value(30000); }),
         "count beyond the end of the file"},
        {"lists nested too deeply",
         one_class([](ClassFileWriter& w) {
             // Forty lists, one inside the other, with an int16 at the core. The image is complete
             // and its counts are right, so the depth alone must cause the refusal.
             w.variable(1);
             for (int i = 0; i < 40; ++i)
                 w.list_value(1);
             w.int16_value(0);
         }),
         "values nested too deeply"},
        {"negative concrete index", [](ClassFileWriter& w) { w.begin_class("BAD", 1, -2, Parents{}); w.end_class(); },
         "negative concrete index"},
        {"class is its own parent", [](ClassFileWriter& w) { w.begin_class("BAD", 1, 0, Parents{1}); w.end_class(); },
         "class 1 inherits from itself"},
        {"two classes inherit from each other",
         [](ClassFileWriter& w) {
             // A names B as its parent and B names A, so neither is its own direct parent and the
             // loop shows only when the links are followed. The expected message leaves open which
             // of the two classes is named.
             w.begin_class("A", 1, 0, Parents{2});
             w.end_class();
             w.begin_class("B", 2, 0, Parents{1});
             w.end_class();
         },
         "inherits from itself", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClassFileWriter w(c.class_count);
        c.body(w);
        ClassLoadFailure failure{};
        EXPECT_FALSE(class_load_image(w.bytes(), "test.dat", failure));
        EXPECT_EQ(failure.exit_code, 1);
        EXPECT_NE(std::string(failure.message).find(c.message), std::string::npos) << failure.message;
        // The sample loaded by SetUp must survive a refusal, case after case.
        EXPECT_EQ(class_count, sample_count);
    }
}

TEST_F(ClassRegistryTest, GarbageNeverCrashesTheLoader)
{
    // The fixed seed gives the same images in every run, so a failure can be repeated.
    std::mt19937 random(12345);
    const std::vector<uint8_t> valid = sample_image();
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> image;
        if (round % 2 == 0) {
            // Even rounds are noise of 0 to 299 bytes; odd rounds change up to four bytes of a
            // good image.
            image.resize(random() % 300);
            for (uint8_t& byte : image)
                byte = static_cast<uint8_t>(random());
        } else {
            // Small damage to a good image reaches deeper into the loader than pure noise.
            image = valid;
            for (int hits = 1 + static_cast<int>(random() % 4); hits > 0; --hits)
                image[random() % image.size()] = static_cast<uint8_t>(random());
        }
        ClassLoadFailure failure{};
        // A damaged byte may land in a number or a name and leave a valid image, so success is
        // accepted too. What matters is that the loader returns, and that a refusal comes with an
        // exit code and a message.
        if (!class_load_image(image, "noise.dat", failure)) {
            EXPECT_EQ(failure.exit_code, 1);
            EXPECT_NE(failure.message[0], '\0');
        }
    }
}

TEST_F(ClassRegistryTest, FreeEmptiesTheRegistry)
{
    class_free_all();
    EXPECT_EQ(class_table, nullptr);
    EXPECT_EQ(class_count, 0);
    // Freeing an empty registry must do nothing; TearDown relies on this too when it frees once
    // more after this test.
    class_free_all();
}

// Death tests: lookups that fail end the process with the message and exit code of their kind.
class ClassRegistryDeathTest : public ClassRegistryTest {
protected:
    // Twelve object types; type 8, which no class names, has the model "GHOST.3D".
    void SetUp() override
    {
        ClassRegistryTest::SetUp();
        // The file layer test writes and reads below the working directory, so the test moves into
        // its own temporary directory.
        cwd_.emplace(dir_.path());
        // Twelve types make 0 to 11 the valid indexes for class_find_by_index, and the model file
        // supplies the name in its message: "8(GHOST.3D)".
        std::vector<object_type_source> types(12);
        types[8].model_file = "GHOST.3D";
        std::vector<uint8_t> image;
        ASSERT_TRUE(objdefs_encode_image(types, 0, image));
        ASSERT_TRUE(objdefs_load_image(image));
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order; the working directory is left before dir_ is removed with
        // the test object.
        objdefs_free();
        cwd_.reset();
        ClassRegistryTest::TearDown();
    }

    test_support::TempDir dir_;
    std::optional<test_support::ScopedWorkingDir> cwd_;
};

TEST_F(ClassRegistryDeathTest, FailedLookupsAreFatal)
{
    using ::testing::ExitedWithCode;
    // The expected text is a regular expression, hence the escaped brackets below. 3 and -4 are
    // reported as not found, while 500, beyond the 9 classes, is out of range. Id 103 is also
    // beyond 9 and is found elsewhere, so the search comes before that check.
    EXPECT_EXIT(class_find_by_id(3), ExitedWithCode(1), "No class found for 3");
    EXPECT_EXIT(class_find_by_id(-4), ExitedWithCode(1), "No class found for -4");
    EXPECT_EXIT(class_find_by_id(500), ExitedWithCode(1), "Out of range class index 500, \\(max 9\\)");
    EXPECT_EXIT(class_find_by_index(8), ExitedWithCode(1), "No class found for 8\\(GHOST.3D\\)");
    // The limit here is the number of object types, 12, not the 9 classes. A negative index counts
    // as out of range, unlike a negative id.
    EXPECT_EXIT(class_find_by_index(12), ExitedWithCode(1), "Out of range class index 12, \\(max 12\\)");
    EXPECT_EXIT(class_find_by_index(-1), ExitedWithCode(1), "Out of range class index -1, \\(max 12\\)");
    EXPECT_EXIT(class_find_by_name("no such"), ExitedWithCode(1), "No class found for no such");
}

TEST_F(ClassRegistryDeathTest, ElementOutsideTheValueIsFatal)
{
    using ::testing::ExitedWithCode;
    const class_value* const list = &var_of(9, 7);
    const class_value* const numbers = &var_of(9, 6);
    const class_value* const number = &var_of(9, 1);
    EXPECT_EXIT(class_value_list_at(list, 3), ExitedWithCode(255), "Bounds overflow in Class list reference");
    EXPECT_EXIT(class_value_list_at(list, -1), ExitedWithCode(255), "Bounds overflow in Class list reference");
    // A value of the wrong type is refused just like a bad index, so an int16 payload is not read
    // as a list. The last line does the same for a list handed to the enum accessor.
    EXPECT_EXIT(class_value_list_at(number, 0), ExitedWithCode(255), "Bounds overflow in Class list reference");
    EXPECT_EXIT(class_value_struct_at(list, 3), ExitedWithCode(255), "Element overflow in Class structure reference");
    EXPECT_EXIT(class_value_enum_at(numbers, 3), ExitedWithCode(255), "overflow in enum list Class reference");
    EXPECT_EXIT(class_value_enum_at(list, 0), ExitedWithCode(255), "overflow in enum list Class reference");
}

TEST_F(ClassRegistryDeathTest, PickWithoutConcreteClassIsFatal)
{
    using ::testing::ExitedWithCode;
    // 6 is the table index of EMPTY_FAMILY, whose one derived class is abstract. The text must
    // match the program's own spelling.
    EXPECT_EXIT(class_pick_concrete(6), ExitedWithCode(255), "Create \"EMPTY_FAMILY\" failed - no concreate sub-classes");
    // 9 is the first index past the table, and the maximum in the message is the class count.
    EXPECT_EXIT(class_pick_concrete(9), ExitedWithCode(1), "Out of range class index 9, \\(max 9\\)");
}

TEST_F(ClassRegistryDeathTest, CheckRefusesConcreteIndexWithoutObjectType)
{
    // Fewer types than loaded: only the count is narrowed, and put back for the table's release.
    const int loaded_types = object_type_count;
    // With 10 types the highest index is 9, just enough for ORPHAN, so class_check must return.
    // With 9 types that same index is one too high.
    object_type_count = 10;
    class_check();
    object_type_count = 9;
    EXPECT_EXIT(class_check(), ::testing::ExitedWithCode(1), "Class ORPHAN refers to object type 9, \\(max 9\\)");
    object_type_count = loaded_types;
}

TEST_F(ClassRegistryDeathTest, LoadThroughTheFileLayer)
{
    const std::vector<uint8_t> image = sample_image();
    // The files have upper-case names in a folder and are requested by bare lower-case names, so
    // this also checks how the file layer finds them.
    dir_.write("tables/OBJCLASS.DAT", std::string(image.begin(), image.end()));
    dir_.write("tables/BROKEN.DAT", std::string(image.begin(), image.begin() + 20));
    ASSERT_TRUE(fsmgr_init());
    EXPECT_EXIT(class_load("missing.dat"), ::testing::ExitedWithCode(1), "Failed to open missing.dat");
    EXPECT_EXIT(class_load("broken.dat"), ::testing::ExitedWithCode(1), "Damaged class file broken.dat");
    // Drops the registry from SetUp, so that the checks below can be met only by what class_load
    // reads.
    class_free_all();
    class_load("objclass.dat");
    // The file layer is shut down before the checks, which shows that the registry keeps nothing
    // of it.
    fsmgr_shutdown();
    ASSERT_EQ(class_count, sample_count);
    EXPECT_EQ(class_find_by_name("light fighter")->concrete_index, 5);
}

// The demo registry: what the object-type table and the object code rely on.
TEST(ClassRegistryDemo, DemoRegistryLoads)
{
    const auto read_file = [](const char* name) {
        std::ifstream in(test_support::demo_data_dir() / name, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    };
    const std::vector<uint8_t> image = read_file("objclass.dat");
    const std::vector<uint8_t> types = read_file("objdefs.dat");
    // A file that cannot be opened reads as empty, and the test is then skipped instead of failed.
    if (image.empty() || types.empty())
        GTEST_SKIP() << "demo data not built";
    ClassLoadFailure failure{};
    ASSERT_TRUE(class_load_image(image, "objclass.dat", failure)) << failure.message;
    // Every concrete class must name a type of the demo object-type table.
    ASSERT_TRUE(objdefs_load_image(types));
    // Abstract classes have index 0 and pass as soon as the type table is not empty.
    for (int i = 0; i < class_count; ++i)
        EXPECT_LT(class_table[i].concrete_index, object_type_count) << class_table[i].name;
    objdefs_free();
    // The lookups from here on succeed without object types, so those could be freed first.
    const class_entry* const fighter = class_find_by_name("FIGHTER");
    ASSERT_EQ(fighter->subclass_count, 2);
    EXPECT_STREQ(fighter->subclasses[0]->name, "INTERCEPTOR");
    EXPECT_STREQ(fighter->subclasses[1]->name, "BOMBER");
    EXPECT_EQ(class_find_by_index(3), class_find_by_name("carrier"));
    EXPECT_EQ(class_find_by_name("jump gate")->concrete_index, 14);
    EXPECT_STREQ(class_find_var(class_find_by_name("STATION"), 24)->value.payload.text, "Waystation");
    const class_value* const bays = &class_find_var(class_find_by_name("CARRIER"), 4)->value;
    // The carrier's variable 4 is a list of structs, and the second member of the first one refers
    // to the abstract FIGHTER, so a concrete fighter is still to be picked from its subclasses.
    EXPECT_EQ(class_value_struct_at(class_value_list_at(bays, 0), 1)->payload.class_ref, fighter);
    // This test has no fixture, so it must free the global registry itself.
    class_free_all();
}

}  // namespace
