// The grade scale written back into testron-results.conf: the "marks" line replaced or
// added, every other line kept, and what is written reads back as the scale that was set.
#include <gtest/gtest.h>

#include "folder_settings_edit.h"

namespace testron::results {
namespace {

GradeScale Scale(const std::string& text) {
    std::string error;
    return *GradeScale::Parse(text, error);
}

struct EditCase {
    const char* name;
    const char* before;
    const char* after;
};

class SettingsEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(SettingsEditTest, SetsTheScaleAndKeepsTheRest) {
    const EditCase& c = GetParam();
    EXPECT_EQ(SettingsWithMarks(c.before, Scale("5:6,4:4,3:3")), c.after);
    const FolderSettings read = ParseFolderSettings(c.after, "testron-results.conf");
    ASSERT_TRUE(read.marks.has_value());
    EXPECT_EQ(ScaleText(*read.marks), "5:6,4:4,3:3");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsEditTest,
    testing::Values(
        EditCase{"NoFile", "", "marks = 5:6,4:4,3:3\n"},
        EditCase{"AScaleReplaced", "; 7а\nmarks = 5:6,4:5,3:4\nclass_list = 7a.txt\n",
                 "; 7а\nmarks = 5:6,4:4,3:3\nclass_list = 7a.txt\n"},
        EditCase{"SpacesAndCrLf", "  marks=5:6\r\n# конец\r\n",
                 "marks = 5:6,4:4,3:3\r\n# конец\r\n"},
        EditCase{"ALaterScaleDropped", "marks = 5:6\nmarks = 5:5\n", "marks = 5:6,4:4,3:3\n"},
        EditCase{"NoScaleYet", "class_list = 7a.txt", "class_list = 7a.txt\nmarks = 5:6,4:4,3:3\n"},
        EditCase{"ACommentNamingMarksKept", "; marks = старая шкала\n",
                 "; marks = старая шкала\nmarks = 5:6,4:4,3:3\n"}),
    [](const testing::TestParamInfo<EditCase>& param) { return param.param.name; });

}  // namespace
}  // namespace testron::results
