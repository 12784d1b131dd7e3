#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "tests/support/test_support.h"

// The window tests need one QApplication for the whole program, on the offscreen platform
// unless the environment names another, and per-user folders of their own.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto userDirs = std::make_unique<vettra::testing::ScopedUserDirs>();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
