// Linked into every test executable. Objects a test left autoreleased are
// released after the last test, while the engine's singletons still live, as
// the end of a frame would: the leak checker then reports only real leaks.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

namespace {

class DrainPool : public ::testing::Environment {
public:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

[[maybe_unused]] ::testing::Environment* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPool);

}  // namespace
