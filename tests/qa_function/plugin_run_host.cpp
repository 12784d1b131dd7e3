// A plain host program for the tests: it has no application object of its own, loads the built
// plug-in and runs one project through its exports, then prints what it saw. Usage:
//   plugin_run_host PLUGIN (ok|cancel|none) TARGET...
// A review window that opens is closed with OK or Cancel at once, or left alone (nobody sees it).
// Output, one item a line: "windows yes|no" (whether the plug-in made an application object),
// "reviews N", "told RECORDS" (what the plug-in told through the outcome channel, records
// separated by "|", or "none"), then every result as text@id.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"
#include "plugin/batch_environment.h"
#include "tests/qa_function/plugin_exports.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PLUGIN (ok|cancel|none) TARGET...\n", argv[0]);
    return 64;
  }
  vettra::testing::PluginExports plugin(argv[1]);
  if (!plugin.Loaded()) {
    std::fprintf(stderr, "%s\n", plugin.Error().c_str());
    return 65;
  }
  const std::string press = argv[2];
  const std::string button = press == "ok" ? "CloseButton" : "CancelButton";
  std::vector<vettra::testing::HostSegment> segments;
  for (int i = 3; i < argc; ++i) segments.push_back({u"", vettra::platform::Utf8ToUtf16(argv[i])});

  FILE* outcome = std::tmpfile();
  if (!outcome) return 66;
  setenv(vettra::kOutcomeChannelVariable, std::to_string(fileno(outcome)).c_str(), 1);

  plugin.Begin();
  const bool windows = QCoreApplication::instance() != nullptr;
  int reviews = 0;
  std::vector<std::string> results;
  {
    // The timer lives only while the plug-in's application object does.
    std::unique_ptr<QTimer> user;
    if (windows && press != "none") {
      user = std::make_unique<QTimer>();
      user->setInterval(20);
      QObject::connect(user.get(), &QTimer::timeout, [&reviews, &button] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (auto* close = modal->findChild<QPushButton*>(button.c_str())) {
          ++reviews;
          close->click();
        }
      });
      user->start();
    }
    if (plugin.SegmentsAnswered(segments) != 0) std::fprintf(stderr, "a segment answered\n");
    results = plugin.Results();
  }
  plugin.End();

  std::string records;
  std::rewind(outcome);
  for (int c = std::fgetc(outcome); c != EOF; c = std::fgetc(outcome))
    records += static_cast<char>(c);
  while (!records.empty() && records.back() == '\n') records.pop_back();
  for (char& c : records)
    if (c == '\n') c = '|';
  std::printf("windows %s\nreviews %d\ntold %s\n", windows ? "yes" : "no", reviews,
              records.empty() ? "none" : records.c_str());
  for (const std::string& result : results) std::printf("%s\n", result.c_str());
  return 0;
}
