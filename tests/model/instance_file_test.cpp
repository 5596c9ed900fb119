// Instance files: the placed clones of their records and the bare list of model file names.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/dv_model.h"
#include "model/instance_files.h"
#include "render/engine_log.h"
#include "support/definition_files.h"

namespace {

// The context is the vector given to attach. The line is copied into a string, so it can be read
// after the logger's call has ended.
void instance_test_keep_line(void* context, const char* line)
{
    static_cast<std::vector<std::string>*>(context)->push_back(line);
}

// Data files in a fresh folder, the engine log's lines kept, and the arrays the loaders return
// freed at the end.
class InstanceFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine_log.attach(instance_test_keep_line, &lines_); }

    void TearDown() override
    {
        // Detached first, because the log holds a pointer to lines_, which dies with the fixture.
        engine_log.detach();
        // The caller owns both the models and the array that holds them. A null slot is fine to
        // delete, and a count still at -1 makes the loop run zero times.
        for (int i = 0; i < modelCount_; ++i)
            delete models_[i];
        delete[] models_;
        delete[] names_;
    }

    void files(const std::string& instances, const std::vector<std::string>& models)
    {
        files_.raw("place.3dg", instances);
        for (const std::string& model : models)
            files_.raw(model, "model");
        // Started only once all files are written.
        ASSERT_TRUE(files_.start());
    }

    void load()
    {
        // Both loaders read the same file, so a test can compare their counts and slots. The log
        // stays attached for both, so a line from either would be seen.
        models_ = load_instance_file("place.3dg", modelCount_);
        names_ = load_instance_names("place.3dg", nameCount_);
    }

    test_support::DefinitionFiles files_;
    std::vector<std::string> lines_;
    dvModel** models_ = nullptr;
    std::string* names_ = nullptr;
    // Starts at -1 because 0 is a valid answer: a loader that left the count unset would show.
    int modelCount_ = -1;
    int nameCount_ = -1;
};

TEST_F(InstanceFileTest, EachRecordPlacesAClone)
{
    // A record is a model token, three angles in degrees and three coordinates. The first one
    // turns the ship 90 degrees about y and puts it at (100, 0, -50).
    files("2 { ship.3D 0 90 0 100 0 -50 } { crate.3D:spare 0 0 0 1 2 3 }", {"ship.3D", "crate.3D"});
    load();
    ASSERT_EQ(modelCount_, 2);
    ASSERT_NE(models_[0], nullptr);
    ASSERT_NE(models_[1], nullptr);
    EXPECT_EQ(models_[0]->rotation.y, 90.0f);
    const dvVector at = models_[0]->localMatrix.getTranslation();
    EXPECT_EQ(at.x, 100.0f);
    EXPECT_EQ(at.z, -50.0f);
    // Turned 90 degrees about y: the x axis now lies along -z or +z, no longer along x.
    EXPECT_NEAR(models_[0]->localMatrix.getRow0().x, 0.0f, 1e-6f);
    EXPECT_EQ(models_[1]->position.x, 1.0f);
    EXPECT_EQ(models_[1]->position.y, 2.0f);
    EXPECT_EQ(models_[1]->position.z, 3.0f);
    ASSERT_EQ(nameCount_, 2);
    EXPECT_EQ(names_[0], "ship.3D");
    EXPECT_EQ(names_[1], "crate.3D") << "the extra after ':' is dropped";
    EXPECT_TRUE(lines_.empty());
}

TEST_F(InstanceFileTest, AMissingModelLeavesANullSlotAndTheOthersKeepTheirPlaces)
{
    // Words between records are skipped up to the next opening brace. The missing model comes
    // first, so the others would move down one place if its slot were dropped.
    files("3 comments without braces { gone.3D 0 0 0 0 0 0 } then { ship.3D 0 0 0 7 8 9 }\n"
          "{ crate.3D 0 0 0 4 5 6 }",
          {"ship.3D", "crate.3D"});
    load();
    ASSERT_EQ(modelCount_, 3);
    EXPECT_EQ(models_[0], nullptr);
    ASSERT_NE(models_[1], nullptr);
    EXPECT_EQ(models_[1]->position.x, 7.0f);
    ASSERT_NE(models_[2], nullptr);
    EXPECT_EQ(models_[2]->position.z, 6.0f);
    // Both loaders have met gone.3D by now, yet there is a single line: only the one that loads
    // models reports it.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "Can't load instance gone.3D");
    ASSERT_EQ(nameCount_, 3);
    EXPECT_EQ(names_[0], "gone.3D") << "the names list does not check the files";
}

TEST_F(InstanceFileTest, AMissingInstanceFileGivesNothing)
{
    // Only another file is written, so place.3dg is absent when the loaders ask for it. They must
    // set the counts to 0 and not leave them at -1.
    files_.raw("other.3dg", "0");
    ASSERT_TRUE(files_.start());
    load();
    EXPECT_EQ(models_, nullptr);
    EXPECT_EQ(modelCount_, 0);
    EXPECT_EQ(names_, nullptr);
    EXPECT_EQ(nameCount_, 0);
}

struct InstanceCountCase {
    const char* what;
    std::string text;
    int records;  // what the loaders return
    // Whether the model loader logs its one line about the count.
    bool reported;
};

// The count is the file's word only as far as the text holds records: the loaders never read
// past the end of the text nor size anything by the count alone.
TEST(InstanceFileCounts, TheLoadersReturnOnlyTheRecordsTheTextHolds)
{
    const std::string record = "{ a.3D 0 0 0 0 0 0 }";
    // A count above the whole records is cut down to them and reported: "3" with two records gives
    // 2 and one line. A count below them is obeyed silently. Text that is no number counts as zero
    // without a report, while a number too big for an int acts like any count that is too high. A
    // record without its closing brace is not whole, even with all six numbers present.
    const InstanceCountCase cases[] = {
        {"exact", "2 " + record + record, 2, false},
        {"none", "0", 0, false},
        {"empty file", "", 0, false},
        {"negative", "-3 " + record, 0, true},
        {"huge", "2147483647 " + record, 1, true},
        {"beyond the integers", "99999999999999999999999 " + record, 1, true},
        {"more than the records", "3 " + record + record, 2, true},
        {"fewer than the records", "1 " + record + record, 1, false},
        {"cut in the numbers", "2 " + record + "{ a.3D 0 0", 1, true},
        {"no closing brace", "1 { a.3D 0 0 0 0 0 0", 0, true},
        {"not a number", "x " + record, 0, false},
    };
    for (const InstanceCountCase& c : cases) {
        test_support::DefinitionFiles files;
        files.raw("place.3dg", c.text);
        files.raw("a.3D", "model");
        ASSERT_TRUE(files.start());
        std::vector<std::string> lines;
        engine_log.attach(instance_test_keep_line, &lines);
        int count = -1;
        dvModel** const models = load_instance_file("place.3dg", count);
        // Detached before the names are read, so the lines counted are the model loader's alone.
        engine_log.detach();
        EXPECT_EQ(count, c.records) << c.what;
        EXPECT_EQ(lines.size(), c.reported ? 1u : 0u) << c.what;
        for (int i = 0; i < count; ++i)
            delete models[i];
        delete[] models;
        // The count is overwritten here, which is why the models are deleted above while it still
        // gives the size of their array.
        std::string* const names = load_instance_names("place.3dg", count);
        EXPECT_EQ(count, c.records) << c.what;
        delete[] names;
    }
}

TEST(InstanceFileRecords, TheTokenSplitsAtItsFirstColonAndAnOverlongOneNamesNothing)
{
    // The lengths 256 and 255 stand on both sides of the limit: the longest token that still names
    // a model has 255 characters.
    std::istringstream in("junk { crate.3D:spare:two -1 2.5 3 4 5 6 } x { " + std::string(256, 'm') +
                          " 0 0 0 0 0 0 } { " + std::string(255, 'n') + " 0 0 0 0 0 0 }");
    // One record serves all the reads, so each read must overwrite what the last one left; the
    // empty extra at the end checks this after "spare:two".
    instance_record record;
    ASSERT_TRUE(read_instance_record(in, record));
    EXPECT_EQ(record.name, "crate.3D");
    EXPECT_EQ(record.extra, "spare:two");
    EXPECT_EQ(record.rotation.x, -1.0f);
    EXPECT_EQ(record.rotation.y, 2.5f);
    EXPECT_EQ(record.position.z, 6.0f);
    ASSERT_TRUE(read_instance_record(in, record));
    // The overlong record still counts as read, its numbers included, so the next call starts at
    // the record after it.
    EXPECT_EQ(record.name, "");
    ASSERT_TRUE(read_instance_record(in, record));
    EXPECT_EQ(record.name.size(), 255u);
    EXPECT_EQ(record.extra, "");
    EXPECT_FALSE(read_instance_record(in, record)) << "the text has ended";
}

}  // namespace
