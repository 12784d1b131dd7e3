#pragma once

// What the render tools share: their command line, the idle passes between steps and the
// segments of a bilingual file as the host hands them to the plug-in.

#include <QEventLoop>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host/input.h"
#include "host/placeholders.h"
#include "review/review_model.h"

namespace vettra::tools {

// One pass of the event loop that waits, so that idle updates run.
inline void IdlePass(int aMilliseconds = 20) {
  QEventLoop loop;
  QTimer::singleShot(aMilliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Writes a picture to a file and prints the file's name, marked when it could not be written.
inline bool SavePicture(const QPixmap& aPicture, const std::filesystem::path& aFile) {
  const bool saved = aPicture.save(QString::fromStdString(aFile.string()));
  std::cout << aFile.string() << (saved ? "" : " (not written)") << "\n";
  return saved;
}

// The segments, protected placeholders marked.
inline TSegmentDataList ReadSegments(const std::filesystem::path& aFile) {
  host::TReadResult read;
  host::ReadBilingualFile(aFile, std::nullopt, {}, 0, read);
  TSegmentDataList segments;
  for (std::size_t i = 0; i < read.Segments.size(); ++i) {
    const host::TSegment segment = read.Segments[i];
    const host::TProtection protection = host::DecideProtection(segment);
    segments.push_back(
        std::make_unique<TSegmentData>(nullptr, host::PluginText(segment.Source, protection.Source),
                                       host::PluginText(segment.Target, protection.Target)));
  }
  return segments;
}

// [--out FOLDER] [FILE]; false after printing the usage. Sets the offscreen platform unless
// QT_QPA_PLATFORM names another.
inline bool ReadArguments(int argc, char** argv, const char* aName, std::filesystem::path& aOut,
                          std::filesystem::path& aFile) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      aOut = argv[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      aFile = arg;
    } else {
      std::cerr << "usage: " << aName << " [--out FOLDER] [FILE]\n";
      return false;
    }
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return true;
}

}  // namespace vettra::tools
