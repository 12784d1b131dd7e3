// The help page beside the window, as F1 opens it, names every exclusion option of the options
// frame by its caption, with what Defaults sets it to.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <map>
#include <string>

#include "platform/module.h"
#include "review/speller_confirm_options_frame.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

// The page's bytes are decoded as UTF-8, which is what fromStdString expects.
QString HelpPage() {
  const std::filesystem::path page = platform::OwnModuleDir() / "VettraSpellerOLH.html";
  return QString::fromStdString(testing::ReadFileBytes(page));
}

// Builds two maps from caption to "on" or "off", one from the live frame and one from the page's
// table. Comparing them whole catches a missing row, a surplus row and a wrong default alike.
TEST(HelpPageTest, NamesEveryExclusionOptionWithItsDefault) {
  TSpellerConfirmOptionsFrame frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QTest::mouseClick(frame.ExpandButton, Qt::LeftButton);
  for (QCheckBox* box : frame.findChildren<QCheckBox*>()) {
    // Clearing the boxes first makes Defaults switch them on itself, rather than leaving an
    // initial state that happens to match. The click goes near the left edge, where the indicator
    // is, as the middle of a wide box may lie outside its clickable area.
    if (box->isChecked()) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
  }
  QTest::mouseClick(frame.DefaultsButton, Qt::LeftButton);
  std::map<std::string, std::string> frameOptions;
  for (QCheckBox* box : frame.findChildren<QCheckBox*>()) {
    frameOptions[box->text().remove('&').toStdString()] = box->isChecked() ? "on" : "off";
  }
  // Keeps the comparison from passing on two empty maps.
  ASSERT_GE(frameOptions.size(), 7u);

  const QString page = HelpPage();
  const qsizetype start = page.indexOf("<h2 id=\"options\">");
  ASSERT_GE(start, 0);
  // Searching from start + 1 skips the options heading itself.
  const QString section = page.mid(start, page.indexOf("<h2", start + 1) - start);
  std::map<std::string, std::string> pageOptions;
  const QRegularExpression row("<tr><td>([^<]*)</td><td>.*?</td><td>(on|off)</td></tr>",
                               QRegularExpression::DotMatchesEverythingOption);
  for (const QRegularExpressionMatch& match : row.globalMatch(section))
    pageOptions[match.captured(1).simplified().toStdString()] = match.captured(2).toStdString();
  EXPECT_EQ(pageOptions, frameOptions);
}

}  // namespace
}  // namespace vettra
