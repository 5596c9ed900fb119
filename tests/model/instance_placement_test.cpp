// The instances that object groups read from instance files, placed by their models' object frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "model/dv_model.h"
#include "model/instance_files.h"
#include "render/engine_log.h"
#include "support/definition_files.h"

namespace {

// The context must be the vector given to attach, since the cast cannot check it.
void placement_keep_line(void* context, const char* line)
{
    static_cast<std::vector<std::string>*>(context)->push_back(line);
}

// An instance file and the model files beside it; reads the placed instances with the engine
// log's lines kept.
class InstancePlacementTest : public ::testing::Test {
protected:
    // The table has to be filled before object frames are compared. The count test further down
    // looks at no frame and goes without it.
    void SetUp() override { sine_table_fill(); }

    void read(const std::string& instances, const std::vector<std::string>& models)
    {
        files_.raw("place.3dg", instances);
        for (const std::string& model : models)
            files_.raw(model, "model");
        ASSERT_TRUE(files_.start());
        // Attached only around the read, so that lines logged while the files are started do not
        // count.
        engine_log.attach(placement_keep_line, &lines_);
        placed_ = read_instance_file("place.3dg");
        engine_log.detach();
    }

    test_support::DefinitionFiles files_;
    std::vector<std::string> lines_;
    std::vector<placed_instance> placed_;
};

TEST_F(InstancePlacementTest, EachRecordGivesItsModelNameAndObjectFrame)
{
    read("2 { ship.3D 0 90 0 100 0 -50 } { crate.3D:spare 0 0 0 1 2 3 }", {"ship.3D", "crate.3D"});
    ASSERT_EQ(placed_.size(), 2u);
    ASSERT_NE(placed_[0].name, nullptr);
    EXPECT_STREQ(placed_[0].name, "ship.3D");
    // The model's place (x, y, z) becomes (-z, x, 0.99 * y) when the node matrix turns nothing:
    // (100, 0, -50) gives (50, 100, 0), and (1, 2, 3) in the second record gives (-3, 1, 1.98).
    EXPECT_DOUBLE_EQ(placed_[0].frame.origin.x, 50.0);
    EXPECT_DOUBLE_EQ(placed_[0].frame.origin.y, 100.0);
    EXPECT_DOUBLE_EQ(placed_[0].frame.origin.z, 0.0);
    // Turned a quarter about the model's up axis: the first row leans wholly on the second column.
    EXPECT_NEAR(placed_[0].frame.rotation[0][0], 0.0f, 1e-6f);
    // The absolute value leaves open which way the quarter turn goes.
    EXPECT_NEAR(std::fabs(placed_[0].frame.rotation[0][1]), 1.0f, 1e-6f);
    ASSERT_NE(placed_[1].name, nullptr);
    EXPECT_STREQ(placed_[1].name, "crate.3D") << "the extra after ':' is no part of the name";
    EXPECT_NEAR(placed_[1].frame.origin.x, -3.0, 1e-6);
    EXPECT_NEAR(placed_[1].frame.origin.y, 1.0, 1e-6);
    EXPECT_NEAR(placed_[1].frame.origin.z, 0.99 * 2.0, 1e-6);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(InstancePlacementTest, AMissingModelKeepsItsSlotWithoutAName)
{
    // The missing model stands in the middle, so the record after it shows whether places are
    // kept.
    read("3 { ship.3D 0 0 0 1 0 0 } { gone.3D 0 0 0 0 0 0 } { crate.3D 0 0 0 0 0 5 }", {"ship.3D", "crate.3D"});
    ASSERT_EQ(placed_.size(), 3u);
    EXPECT_STREQ(placed_[0].name, "ship.3D");
    // A null name is the mark of a record whose model could not be loaded, so users of the list
    // must check it.
    EXPECT_EQ(placed_[1].name, nullptr);
    ASSERT_NE(placed_[2].name, nullptr);
    EXPECT_STREQ(placed_[2].name, "crate.3D");
    // The record's z of 5 becomes -5 on the frame's x axis.
    EXPECT_NEAR(placed_[2].frame.origin.x, -5.0, 1e-6) << "later records keep their own places";
    EXPECT_EQ(lines_, std::vector<std::string>{"Can't load instance gone.3D"});
}

TEST_F(InstancePlacementTest, AMissingInstanceFileGivesNoInstancesAndIsReported)
{
    // A good instance file and its model lie beside the missing one, so the empty result can only
    // come from the name asked for.
    files_.raw("other.3dg", "1 { ship.3D 0 0 0 0 0 0 }");
    files_.raw("ship.3D", "model");
    ASSERT_TRUE(files_.start());
    engine_log.attach(placement_keep_line, &lines_);
    EXPECT_TRUE(read_instance_file("place.3dg").empty());
    engine_log.detach();
    EXPECT_EQ(lines_, std::vector<std::string>{"Can't load instance place.3dg"});
}

struct PlacementCountCase {
    const char* what;
    std::string text;
    // The whole records expected, which may be fewer than the count in the text.
    size_t placed;
    size_t lines;
};

// A file whose count or records are damaged places only the whole records it holds, and says so.
TEST(InstancePlacementCounts, OnlyWholeRecordsArePlaced)
{
    const std::string record = "{ a.3D 0 0 0 0 0 0 }";
    // A damaged file gives one line however much is missing: "5" with a single record places 1 and
    // logs once, not four times. A negative count places nothing, though a whole record follows
    // it.
    const PlacementCountCase cases[] = {
        {"none", "0", 0, 0},
        {"negative", "-1 " + record, 0, 1},
        {"more than the records", "5 " + record, 1, 1},
        {"cut in the numbers", "2 " + record + "{ a.3D 0 0", 1, 1},
        {"no closing brace", "1 { a.3D 0 0 0 0 0 0", 0, 1},
        {"a count beyond the integers", "99999999999999999999999 " + record, 1, 1},
    };
    for (const PlacementCountCase& c : cases) {
        // Fresh files for each row, so that no text is left over from the row before.
        test_support::DefinitionFiles files;
        files.raw("place.3dg", c.text);
        files.raw("a.3D", "model");
        ASSERT_TRUE(files.start());
        std::vector<std::string> lines;
        engine_log.attach(placement_keep_line, &lines);
        const std::vector<placed_instance> placed = read_instance_file("place.3dg");
        engine_log.detach();
        EXPECT_EQ(placed.size(), c.placed) << c.what;
        EXPECT_EQ(lines.size(), c.lines) << c.what;
        // A damaged record leaves no slot at all, unlike a missing model, which leaves one without
        // a name.
        for (const placed_instance& instance : placed)
            EXPECT_STREQ(instance.name, "a.3D") << c.what;
    }
}

struct ObjectFrameCase {
    const char* what;
    // The fourth row is the translation, the first three are the axes.
    float local[4][4];
    float node[3][3];
    float rotation[3][3];
    double origin[3];
};

// The rows of the local placement in world order, half a turn about z; the translation turned
// by the node matrix, in world axes with 99 hundredths of its height.
TEST(ModelObjectFrame, TheLocalPlacementAndNodeMatrixGiveTheObjectFrame)
{
    // The local rows become columns, each read in the order x, z, y: row 0 negated, then row 2
    // negated, then row 1. In the second case row 0, (1, 2, 3), gives the first column -1, -3, -2.
    // In the third case the translation (1, 0, 2), as a row times the node matrix, gives (-2, 0,
    // 1), and then (-z, x, 0.99 * y) gives (-1, -2, 0).
    const ObjectFrameCase cases[] = {
        {"identity at a point",
            {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}},
            {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
            {-3, 1, 1.98}},
        {"rows taken apart",
            {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {0, 0, 0, 1}},
            {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            {{-1, -7, 4}, {-3, -9, 6}, {-2, -8, 5}},
            {0, 0, 0}},
        {"node matrix turns the translation only",
            {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 2, 1}},
            {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
            {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
            {-1, -2, 0}},
    };
    sine_table_fill();
    for (const ObjectFrameCase& c : cases) {
        dvModel model;
        // The matrices are written directly, not built from angles, because the second case is no
        // rotation: its nine different numbers show where each element goes.
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j)
                model.localMatrix.m[i][j] = c.local[i][j];
        }
        // Only the 3 by 3 part is set; the rest stays as a new node has it.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                model.nodeMatrix.m[i][j] = c.node[i][j];
        }
        frame3d frame{};
        model_to_object_frame(model, frame);
        // Copied into an array so that the loop can compare the origin by index.
        const double origin[3] = {frame.origin.x, frame.origin.y, frame.origin.z};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(frame.rotation[i][j], c.rotation[i][j], 1e-5f) << c.what << " " << i << j;
            EXPECT_NEAR(origin[i], c.origin[i], 1e-6) << c.what << " " << i;
        }
    }
}

}  // namespace
