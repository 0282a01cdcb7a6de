// After every test, the class-wide instances and values are put back as the program started, so
// no test sees what an earlier one left (an engine a test kept alive past its end, a value set
// without an engine).
#include <gtest/gtest.h>

#include "platform/core/ClassInstance.h"

namespace {

class ClassInstanceReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::resetClassInstances(); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClassInstanceReset);  // gtest owns it
    return true;
}();

}  // namespace
