// "NAME=VALUE" as users type it, against a parameter table like the effect's.

#include "ffgl/ffgl_abi.h"
#include "host/parameter_assignment.h"

#include <gtest/gtest.h>

namespace {

// Gives the cases a fixed table: their `index` column counts positions here, so inserting or
// moving a parameter shifts the expected numbers too.
std::vector<host::ParameterInfo> table()
{
    std::vector<host::ParameterInfo> parameters(5);
    parameters[0].name = "Look";
    parameters[0].type = ffgl::FF_TYPE_OPTION;
    // The labels carry 0, 1 and 2, and `max` matches the last one. "Look=1.4" is still accepted as
    // a number between labels, while "Look=3" is refused.
    parameters[0].elements = {{"Red LED", 0.0f}, {"Neon Outline", 1.0f}, {"Custom", 2.0f}};
    parameters[0].max = 2.0f;
    parameters[1].name = "Name Time";
    parameters[1].type = ffgl::FF_TYPE_STANDARD;
    parameters[1].min = 0.2f;
    parameters[1].max = 10.0f;
    // Its range stays at the defaults of `ParameterInfo`; refusing "Uppercase=2" with "(0 to 1)"
    // depends on those defaults.
    parameters[2].name = "Uppercase";
    parameters[2].type = ffgl::FF_TYPE_BOOLEAN;
    parameters[3].name = "Names";
    parameters[3].type = ffgl::FF_TYPE_TEXT;
    parameters[4].name = "Contrast";
    parameters[4].type = ffgl::FF_TYPE_STANDARD;
    // As a float, 0.3 is about 0.30000001, slightly above the decimal 0.3. The case "Contrast=0.3"
    // therefore checks that a typed limit is accepted and not lost to a comparison in double
    // precision.
    parameters[4].min = 0.3f;
    parameters[4].max = 3.0f;
    for (size_t i = 0; i < parameters.size(); ++i)
        parameters[i].index = static_cast<uint32_t>(i);
    return parameters;
}

/// One setting and what it must become: a value, a text or an error containing `message`.
struct AssignmentCase {
    const char* setting;   ///< NAME=VALUE as typed
    bool accepted;         ///< resolves
    uint32_t index;        ///< parameter it sets
    float value;           ///< float sent (non-text)
    // A null pointer selects the float check for accepted cases, so an accepted empty text must be
    // "", as for "Names=", and not nullptr.
    const char* text;      ///< text sent (text parameters), or the error part when refused
};

// "Names=ANA=BO CY" must split at the first equals sign, so the text keeps the second one. "Name
// Time= 2" is refused for its leading space.
const AssignmentCase assignmentCases[] = {
    {"Look=Neon Outline", true, 0, 1.0f, nullptr},
    {"look=neon outline", true, 0, 1.0f, nullptr},
    {"Look=2", true, 0, 2.0f, nullptr},
    {"Look=1.4", true, 0, 1.4f, nullptr},
    {"Look=3", false, 0, 0, "value 3 out of range for option \"Look\" (0 to 2)"},
    {"Look=Blue Ice", false, 0, 0, "unknown label \"Blue Ice\" for option \"Look\" (labels: Red LED, Neon Outline, Custom)"},
    {"Name Time=10", true, 1, 10.0f, nullptr},
    {"Name Time=0.2", true, 1, 0.2f, nullptr},
    {"Name Time=10.5", false, 0, 0, "value 10.5 out of range for \"Name Time\" (0.2 to 10)"},
    {"Name Time=0.1", false, 0, 0, "value 0.1 out of range for \"Name Time\" (0.2 to 10)"},
    {"Name Time=fast", false, 0, 0, "value \"fast\" for \"Name Time\" is not a number"},
    {"Name Time=nan", false, 0, 0, "is not a number"},
    {"Name Time= 2", false, 0, 0, "is not a number"},
    {"Contrast=0.3", true, 4, 0.3f, nullptr},
    {"Uppercase=off", true, 2, 0.0f, nullptr},
    {"Uppercase=On", true, 2, 1.0f, nullptr},
    {"Uppercase=0.7", true, 2, 0.7f, nullptr},
    {"Uppercase=2", false, 0, 0, "value 2 out of range for \"Uppercase\" (0 to 1)"},
    {"Uppercase=maybe", false, 0, 0, "is not on, off or a number"},
    {"Names=ANA=BO CY", true, 3, 0.0f, "ANA=BO CY"},
    {"Names=", true, 3, 0.0f, ""},
    {"Nope=1", false, 0, 0, "unknown parameter \"Nope\""},
    {"=1", false, 0, 0, "parameter setting \"=1\" is not NAME=VALUE"},
    {"Look", false, 0, 0, "parameter setting \"Look\" is not NAME=VALUE"},
};

class AssignmentTest : public ::testing::TestWithParam<AssignmentCase> {
};

TEST_P(AssignmentTest, ResolvesOrNamesTheFault)
{
    const AssignmentCase& test = GetParam();
    host::ParameterAssignment assignment;
    std::string error;
    const bool accepted = host::parseParameterAssignment(table(), test.setting, assignment, error);
    // Ends the test on a mismatch, because the code below reads `test.text` as an error part or as
    // the text sent, depending on this outcome.
    ASSERT_EQ(accepted, test.accepted) << error;
    if (!accepted) {
        EXPECT_NE(error.find(test.text), std::string::npos) << error;
        return;
    }
    EXPECT_EQ(assignment.index, test.index);
    if (test.text != nullptr) {
        EXPECT_TRUE(assignment.isText);
        EXPECT_EQ(assignment.text, test.text);
    } else {
        EXPECT_FALSE(assignment.isText);
        EXPECT_FLOAT_EQ(assignment.value, test.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, AssignmentTest, ::testing::ValuesIn(assignmentCases));

TEST(ParameterLookup, ExactCaseWinsAndAmbiguousCaseFails)
{
    std::vector<host::ParameterInfo> parameters(2);
    parameters[0].name = "Mix";
    parameters[1].name = "MIX";
    parameters[1].index = 1;
    // "MIX" also matches "Mix" at position 0 when case is ignored, yet the exact name at position
    // 1 must win. "mix" fits both equally and so gives -1.
    EXPECT_EQ(host::findParameter(parameters, "MIX"), 1);
    EXPECT_EQ(host::findParameter(parameters, "mix"), -1);
}

} // namespace
