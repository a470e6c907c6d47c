// The README's control table is what `lettora-render --list-markdown` prints
// for the built module, so neither the README nor the tool's notes can drift
// from the module's own parameter table.

#include "run_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

constexpr const char* beginMarker = "<!-- controls:begin -->\n";
constexpr const char* endMarker = "<!-- controls:end -->";

TEST(ReadmeControlTable, EqualsWhatTheToolPrintsForTheModule)
{
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    std::ifstream file(README_PATH);
    ASSERT_TRUE(file) << "cannot read " << README_PATH;
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const size_t begin = readme.find(beginMarker);
    const size_t end = readme.find(endMarker);
    ASSERT_NE(begin, std::string::npos) << "README.md has no " << beginMarker;
    ASSERT_NE(end, std::string::npos) << "README.md has no " << endMarker;
    ASSERT_LT(begin, end);
    const std::string inReadme = readme.substr(begin + std::string(beginMarker).size(),
                                               end - begin - std::string(beginMarker).size());

    const hosttest::ProcessResult result =
        hosttest::runProcess({LETTORA_RENDER_PATH, "--module", LETTORA_MODULE_PATH, "--list-markdown"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(inReadme, result.out) << "the README's control table is stale: run bash scripts/docs.sh";
}

} // namespace
