#include <gtest/gtest.h>

#include <memory>

#include "tests/support/test_support.h"

// No test ever touches the real user's settings, state or addendums: the whole program runs
// with per-user folders of its own.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto userDirs = std::make_unique<vettra::testing::ScopedUserDirs>();
  return RUN_ALL_TESTS();
}
