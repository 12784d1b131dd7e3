// A large tab-separated file is read in stretches side by side: the segments, their lines and
// the first fault must be exactly those of one reading from the top, wherever the stretches end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input.h"
#include "host/input_error.h"

namespace vettra::host {
namespace {

using namespace std::string_literals;

// A file of many lines of every kind, and what reading it must give.
struct TGenerated {
  std::string Bytes;
  std::vector<size_t> LineStarts;  // byte offset of each line, [0] for line 1
  struct TExpected {
    uint32_t Line;
    std::string Source, Target;
  };
  std::vector<TExpected> Segments;
  uint32_t Skipped = 0;
};

// About `bytes` of lines: LF, CR LF and lone CR endings mixed (or CR alone), blank lines, lines
// with no target and lines with extra columns.
TGenerated Generate(size_t bytes, bool crOnly = false) {
  TGenerated g;
  const char* ends[] = {"\n", "\r\n", "\r"};
  for (uint32_t line = 1; g.Bytes.size() < bytes; ++line) {
    g.LineStarts.push_back(g.Bytes.size());
    const std::string n = std::to_string(line);
    if (line % 7 == 0) {
      g.Bytes += " \t ";
    } else if (line % 11 == 0) {
      g.Bytes += "source " + n + "\t";
      ++g.Skipped;
    } else {
      const std::string source = "Open file " + n;
      const std::string target = "Отворете файла " + n + " — ёж";
      g.Bytes += source + "\t" + target + (line % 13 == 0 ? "\tnote\tmore" : "");
      g.Segments.push_back({line, source, target});
    }
    g.Bytes += crOnly ? "\r" : ends[line % 3];
  }
  return g;
}

TReadResult ReadBytes(const std::string& bytes) {
  TReadResult result;
  ReadTsv(bytes, "big.tsv", 0, result);
  return result;
}

void ExpectRead(const TGenerated& g, const TReadResult& r) {
  ASSERT_EQ(r.Segments.size(), g.Segments.size());
  EXPECT_EQ(r.Skipped, g.Skipped);
  for (size_t i = 0; i < g.Segments.size(); ++i) {
    const TSegment s = r.Segments[i];
    ASSERT_EQ(s.Line, g.Segments[i].Line) << i;
    ASSERT_EQ(s.Id, std::to_string(g.Segments[i].Line)) << i;
    ASSERT_EQ(s.Source.Text, g.Segments[i].Source) << i;
    ASSERT_EQ(s.Target.Text, g.Segments[i].Target) << i;
  }
}

TEST(HostTsvStretches, ALargeFileGivesEverySegmentOnItsLine) {
  for (const bool crOnly : {false, true}) {
    SCOPED_TRACE(crOnly ? "CR only" : "mixed line ends");
    const TGenerated g = Generate(5u << 20, crOnly);
    ExpectRead(g, ReadBytes(g.Bytes));
  }
}

// The first fault of the file is named, whichever stretch holds it and whatever follows.
TEST(HostTsvStretches, TheFirstFaultIsNamedOnItsLine) {
  const TGenerated g = Generate(9u << 19);
  // Lines around each MiB, where stretches end, the first and the last line.
  std::vector<uint32_t> lines = {1, 2, uint32_t(g.LineStarts.size())};
  for (size_t mib = 1; mib <= 4; ++mib) {
    size_t line = 0;
    while (g.LineStarts[line] < (mib << 20)) ++line;
    for (size_t near = line - 4; near <= line + 4; ++near) lines.push_back(uint32_t(near + 1));
  }
  struct TFault {
    const char* Name;
    std::string Bytes;
    std::string What;
  };
  const TFault faults[] = {
      {"NUL byte", "\0"s, "not text: a NUL byte"},
      {"stray continuation byte", "\x80", "not UTF-8 text"},
      {"cut two-byte sequence", "\xD0", "not UTF-8 text"},
      {"surrogate", "\xED\xA0\x80", "not UTF-8 text"},
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    const uint32_t line = lines[k];
    const TFault& fault = faults[k % std::size(faults)];
    SCOPED_TRACE(std::string(fault.Name) + " on line " + std::to_string(line));
    std::string bytes = g.Bytes;
    bytes.insert(g.LineStarts[line - 1] + 1, fault.Bytes);  // after the line's first character
    bytes += "\n no tab\n";  // a later fault of another kind does not hide it
    try {
      ReadBytes(bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const EInputError& e) {
      EXPECT_EQ(e.Line, line);
      EXPECT_EQ(e.What, fault.What);
    }
  }
}

TEST(HostTsvStretches, ALineWithoutATabBeforeABadByteIsTheFault) {
  const TGenerated g = Generate(3u << 20);
  const size_t missing = g.LineStarts.size() / 3;  // in the first stretch
  for (const size_t bad : {missing + 1, g.LineStarts.size() - 3}) {
    std::string bytes = g.Bytes;
    bytes.insert(g.LineStarts[bad], "\xFF");  // the later offset first, so the earlier holds
    bytes.insert(g.LineStarts[missing], "no tab here\n");
    try {
      ReadBytes(bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const EInputError& e) {
      EXPECT_EQ(e.Line, missing + 1);
      EXPECT_EQ(e.What, "no tab between source and target");
    }
  }
}

TEST(HostTsvStretches, Utf16FilesAreReadAsTheirText) {
  struct TRow {
    const char* Name;
    std::string Bom;
    bool Little;
  };
  for (const TRow& row :
       {TRow{"UTF-16 LE", "\xFF\xFE", true}, TRow{"UTF-16 BE", "\xFE\xFF", false}}) {
    SCOPED_TRACE(row.Name);
    const std::u16string units = u"one\tедно\r\ntwo\tдве\n\u00A0\t\uFFFF\n";
    std::string bytes = row.Bom;
    for (const char16_t c : units) {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      bytes += row.Little ? std::string{lo, hi} : std::string{hi, lo};
    }
    const TReadResult r = ReadBytes(bytes);
    ASSERT_EQ(r.Segments.size(), 3u);
    EXPECT_EQ(r.Segments[1].Target.Text, "две");
    EXPECT_EQ(r.Segments[1].Line, 2u);
    EXPECT_EQ(r.Segments[2].Source.Text, "\u00A0");
    EXPECT_EQ(r.Segments[2].Line, 3u);
  }
}

}  // namespace
}  // namespace vettra::host
