#pragma once

// The built plug-in, loaded once per test program and driven through its exports in the
// host's order, as the QA host drives it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qa_function/plugin_exports.h"
#include "tests/support/test_support.h"

namespace vettra::testing {

class PluginHost : public PluginExports {
 public:
  // The library stays loaded for the rest of the program, as a host keeps it.
  static PluginHost& Get() {
    static PluginHost host;
    return host;
  }

  void Segments(const std::vector<HostSegment>& segments) {
    EXPECT_EQ(SegmentsAnswered(segments), 0) << "ProcessSegment returns no result";
  }

  std::vector<std::string> Run(const std::vector<HostSegment>& segments) {
    Begin();
    Segments(segments);
    std::vector<std::string> results = Results();
    End();
    return results;
  }

 private:
  PluginHost() : PluginExports(BinDir() / "VettraQASpellerH_bg_BG.so") {}
};

}  // namespace vettra::testing
