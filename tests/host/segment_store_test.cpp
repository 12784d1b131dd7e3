#include <gtest/gtest.h>

#include "host/segment.h"

namespace vettra::host {
namespace {

TSegment Make(size_t n, std::string target) {
  TSegment s;
  s.FileIndex = static_cast<uint32_t>(n % 3);
  s.Id = "id" + std::to_string(n);
  s.Part = n % 2 ? "" : "msgstr[1]";
  s.Line = static_cast<uint32_t>(n + 1);
  s.FormatFlagged = n % 5 == 0;
  s.IdIsSource = n % 7 == 0;
  AppendText(s.Source, "source " + std::to_string(n));
  AppendText(s.Target, target);
  if (n % 4 == 0) AppendMarkup(s.Target, "<x id=\"1\"/>", "<x/>");
  return s;
}

// Texts of every length, across block ends and larger than a block, come back as they went in.
TEST(HostSegmentStore, GivesBackEverySegmentWhole) {
  std::vector<TSegment> originals;
  for (size_t n = 0; n < 3000; ++n) {
    size_t length = n == 1000 ? (3u << 20) : (n * 37) % 1500;  // one text of 3 MiB
    originals.push_back(Make(n, std::string(length, static_cast<char>('a' + n % 26))));
  }
  originals.push_back(Make(3000, ""));  // empty texts too
  TSegmentStore store;
  for (const TSegment& s : originals) store.push_back(s);
  ASSERT_EQ(store.size(), originals.size());
  for (size_t i = 0; i < originals.size(); ++i) {
    TSegment back = store[i];
    const TSegment& s = originals[i];
    ASSERT_EQ(back.Target, s.Target) << i;
    ASSERT_EQ(back.Source, s.Source) << i;
    ASSERT_EQ(back.Id, s.Id) << i;
    ASSERT_EQ(back.Part, s.Part) << i;
    ASSERT_EQ(back.Line, s.Line) << i;
    ASSERT_EQ(back.FileIndex, s.FileIndex) << i;
    ASSERT_EQ(back.FormatFlagged, s.FormatFlagged) << i;
    ASSERT_EQ(back.IdIsSource, s.IdIsSource) << i;
    ASSERT_EQ(store.TargetSize(i), s.Target.Text.size()) << i;
  }
}

// Stores read side by side are joined without copying: every segment, its markup among them,
// comes back in order, and texts added afterwards go on where the last store left off.
TEST(HostSegmentStore, AppendedStoresGiveBackEverySegmentInOrder) {
  std::vector<TSegment> originals;
  TSegmentStore whole;
  for (size_t part = 0; part < 4; ++part) {
    TSegmentStore one;
    if (part == 2) one.ReserveText(100);  // a small block of its own, then more blocks
    for (size_t n = part * 500; n < part * 500 + (part == 1 ? 0 : 500); ++n) {
      originals.push_back(Make(n, std::string((n * 53) % 4000, static_cast<char>('a' + n % 26))));
      one.push_back(originals.back());
    }
    whole.Append(std::move(one));
    EXPECT_TRUE(one.empty());
  }
  originals.push_back(Make(9999, "after"));
  whole.push_back(originals.back());
  whole.AddPlain(1, 42, "42", "plain source", "plain target");
  ASSERT_EQ(whole.size(), originals.size() + 1);
  for (size_t i = 0; i < originals.size(); ++i) {
    const TSegment back = whole[i];
    ASSERT_EQ(back.Target, originals[i].Target) << i;
    ASSERT_EQ(back.Source, originals[i].Source) << i;
    ASSERT_EQ(back.Id, originals[i].Id) << i;
  }
  const TSegment plain = whole[originals.size()];
  EXPECT_EQ(plain.Target.Text, "plain target");
  EXPECT_EQ(plain.Source.Text, "plain source");
  EXPECT_EQ(plain.Id, "42");
  EXPECT_EQ(plain.Line, 42u);
  EXPECT_EQ(plain.FileIndex, 1u);
  EXPECT_TRUE(plain.Target.Markup.empty());
}

}  // namespace
}  // namespace vettra::host
