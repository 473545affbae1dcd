// The result of anything that can fail, and the helper that hands a step's fault on.

#include "engine/result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintora {
namespace {

using Step = Result<int, std::string>;

// Two steps, each of which may fail; the steps taken are noted.
Result<void, std::string> bothSteps(const Step& first, const Step& second, std::vector<int>& taken)
{
    TINTORA_TRY(first);
    taken.push_back(*first);
    TINTORA_TRY(second);
    taken.push_back(*second);
    return {};
}

TEST(ResultTest, TheFirstFaultIsHandedOnAndTheStepsAfterItAreNotTaken)
{
    struct Case {
        Step first;
        Step second;
        std::string fault;  // empty for none
        std::vector<int> taken;
    };
    const std::vector<Case> cases = {
        {1, 2, "", {1, 2}},
        {std::string("first"), 2, "first", {}},
        {1, std::string("second"), "second", {1}},
        {std::string("first"), std::string("second"), "first", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> taken;
        const Result<void, std::string> both = bothSteps(c.first, c.second, taken);
        EXPECT_EQ(both.ok(), c.fault.empty());
        if (!both) {
            EXPECT_EQ(both.fault(), c.fault);
        }
        EXPECT_EQ(taken, c.taken);
    }
}

}  // namespace
}  // namespace tintora
