/*
 * Checks the three states of a Result: a value alone, errors alone, and a value together with
 * errors. IsOk needs a value and no errors, while HasValue ignores the errors.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

TEST(Result, ValueWithoutProblemsIsOk) {
    Result<int> result(7);
    EXPECT_TRUE(result.IsOk());
    EXPECT_TRUE(result.HasValue());
    EXPECT_EQ(result.Value(), 7);
    EXPECT_EQ(result.ErrorText(), "");
}

TEST(Result, FailureCarriesEveryErrorAsItsLogLine) {
    Result<int> result(std::vector<DataError>{{"a.json", "/x", "bad"}, {"a.json", "", "worse"}});
    EXPECT_FALSE(result.HasValue());
    EXPECT_FALSE(result.IsOk());
    EXPECT_EQ(result.ValueOr(3), 3);
    // An empty pointer prints as "/", and a newline separates the lines without trailing.
    EXPECT_EQ(result.ErrorText(), "a.json: /x: bad\na.json: /: worse");
}

TEST(Result, ValueReadPastProblemsIsUsableButNotOk) {
    Result<std::string> result("kept", {{"s.tsv", "/3", "bad line"}});
    EXPECT_TRUE(result.HasValue());
    EXPECT_FALSE(result.IsOk());
    EXPECT_EQ(std::move(result).Value(), "kept");
}

} // namespace
} // namespace clawline
