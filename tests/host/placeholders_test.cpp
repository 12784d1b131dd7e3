/*
 * Checks which stretches of a text count as placeholders and which of them reach a plug-in wrapped
 * in <ut>...</ut>. The first test exercises FindPlaceholders alone. The others build a TSegment,
 * let DecideProtection choose spans for both sides at once, and render a side with PluginText and
 * that side's own spans.
 */
#include <gtest/gtest.h>

#include "host/placeholders.h"
#include "platform/text.h"

namespace vettra::host {
namespace {

std::vector<std::string> Texts(std::string_view text, const std::vector<TSpan>& spans) {
  std::vector<std::string> out;
  // Spans are half-open byte ranges, while substr wants a length: in "file %s of %d" the first
  // span is 5 to 7, so substr(5, 2) gives "%s".
  for (TSpan s : spans) out.emplace_back(text.substr(s.Begin, s.End - s.Begin));
  return out;
}

struct TPlaceholderCase {
  const char* Name;
  const char* Text;
  // In text order, since the vectors are compared element by element; an empty list means the
  // whole text must stay ordinary.
  std::vector<std::string> Expected;
};

TEST(HostPlaceholders, FindsEachSyntaxAndNothingElse) {
  const TPlaceholderCase cases[] = {
      {"printf_simple", "file %s of %d", {"%s", "%d"}},
      {"printf_positional", "%1$d and %2$s", {"%1$d", "%2$s"}},
      {"printf_width_precision_length", "value %-10.3lf end", {"%-10.3lf"}},
      {"printf_star_width", "%*d %.*s", {"%*d", "%.*s"}},
      {"printf_positional_star_width", "%1$*2$.*3$f %*2$d", {"%1$*2$.*3$f", "%*2$d"}},
      {"printf_size_types", "%zu %lld %jd %hhx", {"%zu", "%lld", "%jd", "%hhx"}},
      {"percent_literal", "100%% done", {"%%"}},
      {"python_named", "%(name)s and %(count)5d", {"%(name)s", "%(count)5d"}},
      {"gettext_system_dependent", "size %<PRIu64> bytes", {"%<PRIu64>"}},
      {"brace_numbered", "{0} of {1}", {"{0}", "{1}"}},
      {"brace_named_and_spec",
       "{name} {count:>5} {0!r} {}",
       {"{name}", "{count:>5}", "{0!r}", "{}"}},
      {"brace_attribute_index", "{user.name} {items[0]}", {"{user.name}", "{items[0]}"}},
      {"qt_numbered", "%1 of %2, %L3", {"%1", "%2", "%L3"}},
      {"escaped_brace", "{{literal}} and {0}", {"{0}"}},
      {"percent_before_cyrillic", "100% от тях", {}},
      {"unclosed_brace", "{name and {", {}},
      {"lone_percent_at_end", "50%", {}},
      {"percent_then_letter_no_conversion", "%Q", {}},
      {"strftime", "%H:%M, %Y-%m-%d, %-d %Oy", {"%H", "%M", "%Y", "%m", "%d", "%-d", "%Oy"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Texts(c.Text, FindPlaceholders(c.Text)), c.Expected) << c.Name;
}

// Both strings go in through AppendText, so angle brackets in them are literal text, not markup.
TSegment Entry(const std::string& source, const std::string& target, bool flagged) {
  TSegment s;
  AppendText(s.Source, source);
  AppendText(s.Target, target);
  // With the flag set, a placeholder found only in the target is protected too: "Отвори %s"
  // against "Open the file" is wrapped when true and left plain when false.
  s.FormatFlagged = flagged;
  return s;
}

// Converts to UTF-8 so that results compare with the literals in the tables. The spans must be
// those decided for this same text, as they are offsets into it.
std::string Plugin(const TInlineText& text, const std::vector<TSpan>& spans) {
  return platform::Utf16ToUtf8(PluginText(text, spans));
}

struct TProtectionCase {
  const char* Name;
  const char* Source;
  const char* Target;
  bool Flagged;
  const char* ExpectedSource;
  const char* ExpectedTarget;
};

// Sharing is judged by conversion, not spelling: "%2$d" pairs with "%d" and "%L1" with "%1", but
// "%1$d" does not pair with "%s", and then neither side is wrapped.
TEST(HostPlaceholders, ProtectsWhenFlaggedOrSharedWithTheSource) {
  const TProtectionCase cases[] = {
      {"shared_with_source", "Open %s", "Отвори %s", false, "Open <ut>%s</ut>",
       "Отвори <ut>%s</ut>"},
      {"target_only_not_flagged", "Open the file", "Отвори %s", false, "Open the file",
       "Отвори %s"},
      {"target_only_but_flagged", "Open the file", "Отвори %s", true, "Open the file",
       "Отвори <ut>%s</ut>"},
      {"only_the_shared_one", "{0} and %d", "{0} и %s", false, "<ut>{0}</ut> and %d",
       "<ut>{0}</ut> и %s"},
      {"every_occurrence", "%s", "%s, %s", false, "<ut>%s</ut>", "<ut>%s</ut>, <ut>%s</ut>"},
      {"reordered_positional", "%1$s %2$d", "%2$d %1$s", false, "<ut>%1$s</ut> <ut>%2$d</ut>",
       "<ut>%2$d</ut> <ut>%1$s</ut>"},
      {"no_placeholders", "Plain", "Обикновен", true, "Plain", "Обикновен"},
      // The source writes the same conversion without the argument number.
      {"positional_for_plain", "%s of %d", "%2$d от %1$s", false, "<ut>%s</ut> of <ut>%d</ut>",
       "<ut>%2$d</ut> от <ut>%1$s</ut>"},
      {"other_conversion_not_shared", "%s", "%1$d", false, "%s", "%1$d"},
      {"strftime_shared", "at %H:%M on %Y", "в %H:%M през %Y", false,
       "at <ut>%H</ut>:<ut>%M</ut> on <ut>%Y</ut>", "в <ut>%H</ut>:<ut>%M</ut> през <ut>%Y</ut>"},
      {"qt_localised", "%1 files", "%L1 файла", false, "<ut>%1</ut> files", "<ut>%L1</ut> файла"},
      {"ending_glued_to_a_placeholder", "%lid %lih", "%liд %liч", false,
       "<ut>%li</ut>d <ut>%li</ut>h", "<ut>%li</ut>д <ut>%li</ut>ч"},
  };
  for (const auto& c : cases) {
    TSegment s = Entry(c.Source, c.Target, c.Flagged);
    TProtection p = DecideProtection(s);
    EXPECT_EQ(Plugin(s.Source, p.Source), c.ExpectedSource) << c.Name;
    EXPECT_EQ(Plugin(s.Target, p.Target), c.ExpectedTarget) << c.Name;
  }
}

TEST(HostPlaceholders, MarkupBecomesTagTextAndHidesPlaceholderLookalikes) {
  TSegment s;
  AppendText(s.Source, "Save %s");
  AppendText(s.Target, "Запис ");
  AppendMarkup(s.Target, "<ph id=\"1\">%s</ph>", "<ph/>");  // code, not a placeholder
  AppendText(s.Target, " %s");
  AppendMarkup(s.Target, "", "<x/>");  // empty file text at the end still gives its tag
  TProtection p = DecideProtection(s);
  // The target holds "%s" twice, once inside the markup's file text; a second span here would mean
  // that markup was searched as well.
  ASSERT_EQ(p.Target.size(), 1u);
  EXPECT_EQ(Plugin(s.Target, p.Target), "Запис <ph/> <ut>%s</ut><x/>");
}

TEST(HostPlaceholders, APlaceholderHoldingTheSectionEndStaysText) {
  TSegment s = Entry("{0:</ut>}", "{0:</ut>} x", true);
  TProtection p = DecideProtection(s);
  // The span is still decided, so it is PluginText that leaves it unwrapped: the "</ut>" inside
  // "{0:</ut>}" would otherwise end the section early.
  ASSERT_EQ(p.Target.size(), 1u);
  EXPECT_EQ(Plugin(s.Target, p.Target), "{0:</ut>} x");
}

}  // namespace
}  // namespace vettra::host
