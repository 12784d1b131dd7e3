// The review's windows on the offscreen platform, driven with real clicks and keys.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/message_boxes.h"
#include "platform/text.h"
#include "review/progress_dialog.h"
#include "review/speller_confirm_dialog.h"
#include "review/speller_confirm_options_frame.h"
#include "review/word_list_view.h"
#include "tests/review/fake_speller.h"
#include "tests/review/review_window_fixture.h"
#include "tests/review/scoped_icu_locale.h"

namespace vettra {
namespace {

using testing::ReviewWindowTest;
using testing::ScopedIcuLocale;
using testing::ShowWatcher;
using testing::Text;
using testing::TFakeSpeller;

// Saves a picture of the widget when VETTRA_SCREENSHOT_DIR names a folder.
void Screenshot(QWidget* aWidget, const char* aName) {
  // The variable is read at each call, so an ordinary run without it does no grabbing and writes
  // nothing.
  const char* dir = std::getenv("VETTRA_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  // Both values go in through one arg call, so a "%2" in the folder name is not itself replaced by
  // the picture's name. The result of save is not checked: a folder that cannot be written to does
  // not fail the test.
  aWidget->grab().save(QString("%1/%2.png").arg(dir, aName));
}

// Sends a real press and release, so the box toggles and its handlers run as they would for a
// user, which a direct setChecked would not fully show.
void ClickCheckBox(QCheckBox* aBox) {
  // On the indicator: a stretched box has empty space in its middle.
  QTest::mouseClick(aBox, Qt::LeftButton, {}, QPoint(7, aBox->height() / 2));
}

// ---------------------------------------------------------------------------------------------
// Progress window

class ProgressDialogTest : public ::testing::Test {
 protected:
  // Frees the dialog a test leaves behind. The destructor body runs before the members go, so the
  // dialog is gone before the clock value its lambda reads.
  ~ProgressDialogTest() override { TProgressDialog::FreeGlobal(); }
  // The dialog's clock is this fixture's field, so time passes only where a test changes it and no
  // test has to wait. The caller gets a plain pointer: a test either leaves the dialog to
  // FreeGlobal or takes ownership itself.
  TProgressDialog* Create() {
    return new TProgressDialog(nullptr, [this] { return now; });
  }
  // The dialog's clock in milliseconds. It starts well above zero, so a dialog that measured from
  // zero rather than from its own start would already seem 50 seconds old and would show in the
  // short run.
  uint32_t now = 50000;
};

TEST_F(ProgressDialogTest, ShortRunNeverShowsTheWindow) {
  TProgressDialog* dialog = Create();
  for (int i = 0; i < 500; ++i) {
    dialog->AddSegment();
    now += 3;  // 1.5 s in all
  }
  // A refresh asked for directly must not show the window either; it stays hidden to the end of
  // the run.
  dialog->UpdateData();
  // The clock stands still here at 51500, 1500 ms after the start. Even values of i count as
  // segments with errors: 0, 2 ... 498 make 250 of the 500.
  for (int i = 0; i < 500; ++i) dialog->AddSegmentData(i % 2 == 0, i, i / 10);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->SegmentCount(), 500);
  EXPECT_EQ(dialog->SegmentsDone(), 500);
  EXPECT_EQ(dialog->SegmentsWithErrors(), 250);
}

TEST_F(ProgressDialogTest, ShowsAfterTwoSecondsAndRefreshesAtMostOncePerSecond) {
  // The expected texts group thousands with a comma, as American English does; the fixed locale
  // keeps them the same on any machine.
  ScopedIcuLocale locale("en_US");
  TProgressDialog* dialog = Create();
  now += 100000;
  EXPECT_FALSE(dialog->AddSegment());  // the first call only counts, whatever the time
  EXPECT_FALSE(dialog->isVisible());
  // The second call finds the two seconds long past, so it shows the window and fills the fields
  // at once. The true result reports that.
  EXPECT_TRUE(dialog->AddSegment());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Text(dialog->SegmentCountEdit->text()), "2");

  // These 12343 calls bring the count to 12345 while the field still says 2: counting goes on at
  // every call, and only the display waits for the clock.
  for (int i = 2; i < 12345; ++i) dialog->AddSegment();  // no time passes: no refresh
  EXPECT_EQ(Text(dialog->SegmentCountEdit->text()), "2");
  // Just over a second since the last refresh. The next call is number 12346, and 12345 % 16 is 9,
  // so it is not one of the calls that skip the refresh.
  now += 1001;
  dialog->AddSegment();
  EXPECT_EQ(Text(dialog->SegmentCountEdit->text()), "12,346");
  Screenshot(dialog, "progress_dialog");
}

TEST_F(ProgressDialogTest, ModuloRulesSkipEvery16thAndEvery4096thCall) {
  ScopedIcuLocale locale("en_US");
  TProgressDialog* dialog = Create();
  now += 5000;
  // Calls 1, 17, 33 ... of AddSegment skip the showing and refreshing.
  for (int i = 0; i < 16; ++i) dialog->AddSegment();
  // Hides the window without cancelling, so a later visible window proves that a call showed it
  // again. Cancel would instead stop the counting for good.
  dialog->hide();
  EXPECT_FALSE(dialog->AddSegment()) << "17th call";
  EXPECT_FALSE(dialog->isVisible());
  now += 2000;
  // One call after the skipped one, the refresh is due and the result is true again.
  EXPECT_TRUE(dialog->AddSegment()) << "18th call";

  dialog->hide();
  // Enough time for a refresh, so the false result of the next call comes from the modulo rule and
  // not from the clock. AddSegmentData has its own call count, which starts here at one after 18
  // calls of AddSegment.
  now += 2000;
  EXPECT_FALSE(dialog->AddSegmentData(true, 1, 1)) << "1st call";
  EXPECT_FALSE(dialog->isVisible());
  // 4095 more calls, which makes 4096 with the first. The next one is number 4097, and 4096 % 4096
  // is 0, so it is skipped just as the first was.
  for (int i = 1; i < 4096; ++i) dialog->AddSegmentData(false, 1, 1);
  dialog->hide();
  now += 2000;
  EXPECT_FALSE(dialog->AddSegmentData(false, 1, 1)) << "4097th call";
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(dialog->AddSegmentData(false, 9, 3)) << "4098th call";
  // CorrectEdit shows all 4,098 results, the one with errors included, not the number of segments
  // without errors.
  EXPECT_EQ(Text(dialog->CorrectEdit->text()), "4,098");
  EXPECT_EQ(Text(dialog->WithErrorsEdit->text()), "1");
  // The word numbers are running totals from the caller: the last pair, 9 and 3, replaces the
  // earlier ones. Adding them up would give more than 4,000 here.
  EXPECT_EQ(Text(dialog->WordCountEdit->text()), "9");
  EXPECT_EQ(Text(dialog->WordErrorEdit->text()), "3");
}

TEST_F(ProgressDialogTest, ProgressBarFollowsCheckedSegments) {
  TProgressDialog* dialog = Create();
  // UpdateData refreshes at once whatever the clock says; in this test the clock does not move at
  // all. With no segments the share done must come out as 0 instead of dividing by zero.
  dialog->UpdateData();
  EXPECT_EQ(dialog->MainProgressBar->value(), 0);  // no segments
  for (int i = 0; i < 100; ++i) dialog->AddSegment();
  for (int i = 0; i < 37; ++i) dialog->AddSegmentData(false, 0, 0);
  dialog->UpdateData();
  // 37 results for 100 counted segments give 37 percent.
  EXPECT_EQ(dialog->MainProgressBar->value(), 37);
}

// The Cancel button, Escape and the window manager's close all cancel: none leaves the run
// going on behind a hidden window.
TEST_F(ProgressDialogTest, CancelHidesTheWindowAndStopsCounting) {
  // Each entry pairs a name for the failure trace with the action that cancels, so one body checks
  // the three ways alike.
  const std::pair<const char*, std::function<void(TProgressDialog*)>> ways[] = {
      {"Cancel button",
       [](TProgressDialog* d) { QTest::mouseClick(d->CancelButton, Qt::LeftButton); }},
      {"Escape", [](TProgressDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"window close", [](TProgressDialog* d) { d->close(); }},
  };
  for (const auto& [name, cancel] : ways) {
    SCOPED_TRACE(name);
    // The dialog is deleted at the end of its round, so each round starts with a fresh one that
    // has counted nothing and was not cancelled.
    auto dialog = std::unique_ptr<TProgressDialog>(Create());
    now += 3000;
    // Two calls are needed: the first only counts, the second shows the window. Both count, hence
    // the 2 expected below.
    dialog->AddSegment();
    dialog->AddSegment();
    ASSERT_TRUE(dialog->isVisible());
    cancel(dialog.get());
    EXPECT_TRUE(dialog->UserCancel());
    EXPECT_FALSE(dialog->isVisible());
    now += 3000;
    // Forty calls take in both the calls the modulo rule would skip, such as the 17th, and those
    // that would show the window, as the clock has moved on by three seconds. A cancelled dialog
    // refuses them all, so the count stays at 2.
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(dialog->AddSegment());
    EXPECT_EQ(dialog->SegmentCount(), 2);
    EXPECT_FALSE(dialog->AddSegmentData(true, 5, 5));
    EXPECT_EQ(dialog->SegmentsDone(), 0);
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST_F(ProgressDialogTest, FirstWindowIsTheGlobalOneUntilFreed) {
  TProgressDialog* first = Create();
  // A second dialog made while the first lives does not take its place as the global one. It has
  // its own owner here because FreeGlobal would not reach it.
  auto second = std::unique_ptr<TProgressDialog>(Create());
  EXPECT_EQ(TProgressDialog::Global(), first);
  delete first;
  // Deleting the global dialog clears the global pointer, so nobody is left with a dangling one.
  // The second dialog is still alive but does not move up.
  EXPECT_EQ(TProgressDialog::Global(), nullptr);
  second.reset();
  TProgressDialog* third = Create();
  EXPECT_EQ(TProgressDialog::Global(), third);
  // The fixture's destructor calls FreeGlobal once more after this, so the call must also do
  // nothing harmful when there is no global dialog.
  TProgressDialog::FreeGlobal();
  EXPECT_EQ(TProgressDialog::Global(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Exclusion options frame

class OptionsFrameTest : public ::testing::Test {
 protected:
  // The width is set again after the font, with whatever height SetFontSize left, so the tests
  // start from a collapsed frame 584 wide. Clicks and visibility checks need a window that is
  // really up, so the constructor waits for it. EXPECT stands here because GoogleTest's ASSERT
  // macros cannot be used in a constructor.
  OptionsFrameTest() {
    frame.resize(584, 23);
    frame.SetFontSize(9);
    frame.resize(584, frame.height());
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
  }
  TSpellerConfirmOptionsFrame frame;
};

TEST_F(OptionsFrameTest, ExpandAndCollapseShowTheirTextsAndRestoreTheSize) {
  frame.SetOptions(kDefaultSpellerOptions);
  EXPECT_EQ(Text(frame.ExpandButton->text()), "Exclusions \u25BC");
  EXPECT_EQ(Text(frame.SettingsLabel->text()),
            "Currently Excluding: Words with numbers, Mixed case words in source, Segments with "
            "source=target, Words in source, Technical terms, Latin words unlike source, Prefixed "
            "forms, Source words in Cyrillic, Derived forms");
  // Kept to compare the whole size after collapsing, so a width changed by expanding would be
  // noticed too.
  const QSize collapsed = frame.size();

  QTest::mouseClick(frame.ExpandButton, Qt::LeftButton);
  EXPECT_TRUE(frame.Expanded());
  EXPECT_EQ(Text(frame.ExpandButton->text()), "Exclusions \u25B2");
  EXPECT_EQ(Text(frame.SettingsLabel->text()), "Editing...");
  EXPECT_GT(frame.height(), collapsed.height());
  EXPECT_TRUE(frame.MainPanel->isEnabled());
  EXPECT_TRUE(frame.CheckBox6->isVisible());
  // The button's position is relative to its parent, so it is mapped to the frame first. Its lower
  // edge must lie inside the frame, or the button would be cut off.
  EXPECT_GE(frame.height(),
            frame.ApplyButton->mapTo(&frame, QPoint(0, 0)).y() + frame.ApplyButton->height());
  Screenshot(&frame, "options_frame_expanded");

  QTest::mouseClick(frame.ExpandButton, Qt::LeftButton);
  EXPECT_FALSE(frame.Expanded());
  EXPECT_EQ(frame.size(), collapsed);
  // The panel is disabled as well as hidden from view, so its boxes cannot take input while the
  // frame is collapsed.
  EXPECT_FALSE(frame.MainPanel->isEnabled());
  EXPECT_EQ(Text(frame.ExpandButton->text()), "Exclusions \u25BC");
}

TEST_F(OptionsFrameTest, CheckBox4CarriesCheckBox5) {
  frame.SetExpanded(true);
  // No set was given to this frame, so the boxes start unticked and the first click is known to
  // tick.
  ASSERT_FALSE(frame.CheckBox4->isChecked());
  ClickCheckBox(frame.CheckBox4);
  EXPECT_TRUE(frame.CheckBox4->isChecked());
  EXPECT_TRUE(frame.CheckBox5->isChecked());
  // While CheckBox4 is ticked, CheckBox5 is held ticked and cannot be changed; clearing CheckBox4
  // clears it and hands it back to the user.
  EXPECT_FALSE(frame.CheckBox5->isEnabled());
  ClickCheckBox(frame.CheckBox4);
  EXPECT_FALSE(frame.CheckBox5->isChecked());
  EXPECT_TRUE(frame.CheckBox5->isEnabled());

  // A set that holds option 3 without option 4 ends with CheckBox5 as the set says.
  frame.SetOptions(TVtSpellerOptions{CVtsoExcludeUppercaseWords});
  EXPECT_TRUE(frame.CheckBox4->isChecked());
  EXPECT_FALSE(frame.CheckBox5->isChecked());
}

TEST_F(OptionsFrameTest, DefaultsIsEnabledOnlyAwayFromTheDefaultSetAndAppliesNothing) {
  int applied = 0;
  frame.SetOnApply([&](TSpellerConfirmOptionsFrame*) { ++applied; });
  // Differs from the default set in many boxes, so the Defaults button has something to do and
  // must be enabled.
  frame.SetOptions(TVtSpellerOptions{CVtsoExcludeAbbreviations});
  frame.SetExpanded(true);
  EXPECT_TRUE(frame.DefaultsButton->isEnabled());

  QTest::mouseClick(frame.DefaultsButton, Qt::LeftButton);
  EXPECT_TRUE(frame.CheckBox1->isChecked());
  EXPECT_TRUE(frame.CheckBox2->isChecked());
  EXPECT_TRUE(frame.CheckBox3->isChecked());
  EXPECT_FALSE(frame.CheckBox4->isChecked());
  EXPECT_FALSE(frame.CheckBox5->isChecked());
  EXPECT_FALSE(frame.CheckBox6->isChecked());
  EXPECT_TRUE(frame.CheckBox7->isChecked());
  EXPECT_TRUE(frame.CheckBox8->isChecked());
  EXPECT_FALSE(frame.DefaultsButton->isEnabled());
  EXPECT_TRUE(frame.Expanded());
  EXPECT_EQ(applied, 0);
  // Defaults changes only the ticks. Options still gives the set in force until Apply, which is
  // also what lets Undo bring it back.
  EXPECT_EQ(frame.Options(), TVtSpellerOptions{CVtsoExcludeAbbreviations});

  // One box away from the default set is enough to enable the button again, so its state has to
  // follow every click on a box.
  ClickCheckBox(frame.CheckBox2);
  EXPECT_TRUE(frame.DefaultsButton->isEnabled());

  frame.Undo();  // back to the set in force
  EXPECT_FALSE(frame.CheckBox1->isChecked());
  EXPECT_TRUE(frame.CheckBox6->isChecked());
}

TEST_F(OptionsFrameTest, ApplyStoresTheTickedSetCollapsesAndCallsBack) {
  // Collects the frame passed to the callback, which shows both how often it ran and that the
  // sender is the frame itself.
  std::vector<TSpellerConfirmOptionsFrame*> senders;
  frame.SetOnApply([&](TSpellerConfirmOptionsFrame* sender) { senders.push_back(sender); });
  frame.SetOptions(kDefaultSpellerOptions);
  QTest::mouseClick(frame.ExpandButton, Qt::LeftButton);
  // The default set ticks boxes 1, 2, 3 and 7 to 12. These five clicks clear 1, 10, 11 and 12 and
  // tick 6, which leaves 2, 3, 6, 7, 8 and 9: the six options expected below.
  ClickCheckBox(frame.CheckBox1);
  ClickCheckBox(frame.CheckBox6);
  ClickCheckBox(frame.CheckBox10);
  ClickCheckBox(frame.CheckBox11);
  ClickCheckBox(frame.CheckBox12);
  QTest::mouseClick(frame.ApplyButton, Qt::LeftButton);
  EXPECT_EQ(frame.Options(),
            (TVtSpellerOptions{CVtsoExcludeMixedCase, CVtsoExcludeSegmentsWithSimilarSource,
                               CVtsoExcludeAbbreviations, CVtsoExcludeWordsInSource,
                               CVtsoExcludeTechnicalTerms, CVtsoExcludeLatinWordsUnlikeSource}));
  EXPECT_FALSE(frame.Expanded());
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], &frame);
  EXPECT_EQ(Text(frame.SettingsLabel->text()),
            "Currently Excluding: Mixed case words in source, Segments with source=target, "
            "Abbreviations, Words in source, Technical terms, Latin words unlike source");

  // An unchanged set still applies, so the check runs again.
  frame.SetExpanded(true);
  // The space key presses the button just as a click does. The callback list grows from one to two
  // although no tick changed.
  QTest::keyClick(frame.ApplyButton, Qt::Key_Space);
  EXPECT_EQ(senders.size(), 2u);
  EXPECT_FALSE(frame.Expanded());
}

// The first set given is the one the boxes show, the empty one included; an Apply without a
// change then keeps it.
TEST(OptionsFrameFirstSetTest, BoxesShowTheFirstSetAndApplyKeepsIt) {
  // The empty set stands first because it looks the same as "no set given yet"; a frame that took
  // it as unchanged could leave other ticks or text in place.
  const TVtSpellerOptions sets[] = {{}, kDefaultSpellerOptions, {CVtsoExcludeAbbreviations}};
  for (const TVtSpellerOptions& set : sets) {
    // A new frame for each set, since only the first SetOptions after construction is in question.
    // The frame is shown before it gets its set.
    TSpellerConfirmOptionsFrame frame;
    frame.SetFontSize(9);
    frame.show();
    frame.SetOptions(set);
    EXPECT_EQ(Text(frame.SettingsLabel->text()),
              Text(TSpellerConfirmOptionsFrame::SummaryText(set)));
    QTest::mouseClick(frame.ExpandButton, Qt::LeftButton);
    std::vector<TVtSpellerOptions> applied;
    // Copies the set at the moment of the callback, so the check below proves that the new options
    // are stored before the callback runs. A handler can therefore read them from the sender.
    frame.SetOnApply([&](TSpellerConfirmOptionsFrame* f) { applied.push_back(f->Options()); });
    QTest::mouseClick(frame.ApplyButton, Qt::LeftButton);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(OptionsToInteger(applied[0]), OptionsToInteger(set));
    EXPECT_EQ(OptionsToInteger(frame.Options()), OptionsToInteger(set));
    // The boxes are read after Apply has collapsed the frame; their ticks must still match the set
    // in force.
    EXPECT_EQ(frame.CheckBox1->isChecked(), set.Contains(CVtsoExcludeWordsWithNumbers));
    EXPECT_EQ(frame.CheckBox3->isChecked(), set.Contains(CVtsoExcludeSegmentsWithSimilarSource));
    EXPECT_EQ(frame.CheckBox6->isChecked(), set.Contains(CVtsoExcludeAbbreviations));
    EXPECT_EQ(frame.CheckBox7->isChecked(), set.Contains(CVtsoExcludeWordsInSource));
    EXPECT_EQ(frame.CheckBox8->isChecked(), set.Contains(CVtsoExcludeTechnicalTerms));
    EXPECT_EQ(frame.CheckBox9->isChecked(), set.Contains(CVtsoExcludeLatinWordsUnlikeSource));
    EXPECT_EQ(frame.CheckBox10->isChecked(), set.Contains(CVtsoExcludePrefixedForms));
    EXPECT_EQ(frame.CheckBox11->isChecked(), set.Contains(CVtsoExcludeSourceSpellings));
    EXPECT_EQ(frame.CheckBox12->isChecked(), set.Contains(CVtsoExcludeDerivedForms));
  }
}

TEST(OptionsFrameSummaryTest, NamesTheOptionsInOrder) {
  struct Row {
    const char* name;
    TVtSpellerOptions options;
    const char* summary;
  };
  // The value 0xFFF sets the low twelve bits, one for each option, yet its summary has eleven
  // names: "UPPERCASE words" covers uppercase words in the source, which is named only when it
  // stands alone. The empty set keeps the heading with its space at the end.
  const Row rows[] = {
      {"empty", {}, "Currently Excluding: "},
      {"uppercase hides uppercase in source",
       {CVtsoExcludeUppercaseWords, CVtsoExcludeUppercaseWordsInSource, CVtsoExcludeAbbreviations},
       "Currently Excluding: UPPERCASE words, Abbreviations"},
      {"uppercase in source alone",
       {CVtsoExcludeUppercaseWordsInSource},
       "Currently Excluding: UPPERCASE words in source"},
      {"all", TVtSpellerOptions::FromBits(0xFFF),
       "Currently Excluding: Words with numbers, Mixed case words in source, Segments with "
       "source=target, UPPERCASE words, Abbreviations, Words in source, Technical terms, Latin "
       "words unlike source, Prefixed forms, Source words in Cyrillic, Derived forms"},
      {"words in source alone",
       {CVtsoExcludeWordsInSource},
       "Currently Excluding: Words in source"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Text(TSpellerConfirmOptionsFrame::SummaryText(row.options)), row.summary) << row.name;
  }
}

TEST(OptionsFrameLayoutTest, ChecksStandOneStepApartInsideTheGroupBox) {
  // The frame is not shown here, so the positions must come from SetFontSize and SetExpanded
  // themselves and not from a layout pass at show time.
  TSpellerConfirmOptionsFrame frame;
  frame.SetFontSize(9);
  // The step depends on the font, so it is measured from the first two boxes and not written as a
  // number. Box n then stands at n steps, and an added option has to keep that pattern.
  const int step = frame.CheckBox2->y() - frame.CheckBox1->y();
  EXPECT_GT(step, 0);
  EXPECT_EQ(frame.CheckBox1->y(), step);
  EXPECT_EQ(frame.CheckBox6->y(), 6 * step);
  EXPECT_EQ(frame.CheckBox7->y(), 7 * step);
  EXPECT_EQ(frame.CheckBox7->text(), QString("Words also in the source"));
  EXPECT_EQ(frame.CheckBox8->y(), 8 * step);
  EXPECT_EQ(frame.CheckBox8->text(), QString("Words in the technical-terms list"));
  EXPECT_EQ(frame.CheckBox10->y(), 10 * step);
  EXPECT_EQ(frame.CheckBox10->text(), QString("Prefixed forms of known words"));
  EXPECT_EQ(frame.CheckBox12->y(), 12 * step);
  EXPECT_EQ(frame.CheckBox12->text(), QString("Regular derived forms of known words"));
  // Twelve boxes start at steps 1 to 12; the thirteenth step leaves room for the last one, and 3
  // pixels follow below it.
  EXPECT_EQ(frame.ExcludeGroupBox->height(), 13 * step + 3);
  // CheckBox5 stands 16 pixels further in than CheckBox4, which shows it as dependent on that box.
  EXPECT_EQ(frame.CheckBox5->x(), 24);
  EXPECT_EQ(frame.CheckBox4->x(), 8);
  EXPECT_EQ(frame.DefaultsButton->x(), frame.ApplyButton->x() + frame.ApplyButton->width() + 6);
  EXPECT_EQ(frame.ApplyButton->width(), frame.ExpandButton->width());
  EXPECT_EQ(frame.height(), frame.TopPanel->height());  // collapsed
  frame.SetExpanded(true);
  // Expanding may have to widen the frame: this one was given no width, and its buttons and
  // captions must still fit.
  EXPECT_GE(frame.width(), 4 * frame.ExpandButton->width() + 16);
  EXPECT_EQ(frame.ExcludeGroupBox->width(), frame.width() - 16);
  for (QCheckBox* box : {frame.CheckBox1, frame.CheckBox2, frame.CheckBox3, frame.CheckBox4,
                         frame.CheckBox5, frame.CheckBox6}) {
    EXPECT_LE(box->x() + box->sizeHint().width(), frame.ExcludeGroupBox->width())
        << "caption cut: " << Text(box->text());
  }
  // ApplyButton's y counts from its parent, so the top panel's height is added to reach the
  // frame's own coordinates; 6 pixels stay free below the button.
  EXPECT_EQ(frame.height(),
            frame.TopPanel->height() + frame.ApplyButton->y() + frame.ApplyButton->height() + 6);
}

// ---------------------------------------------------------------------------------------------
// Review window

TEST_F(ReviewWindowTest, CancelledFirstCheckReturnsCancelWithoutShowingTheWindow) {
  Segments({"a", "b", "c", "d", "e", "f"});
  discarded.Add(u"a", nullptr);
  uint32_t now = 0;
  // Made by the test and found by the review as the global dialog, which lets the test drive its
  // clock. The review frees it, so the test must not delete it or use it after Execute.
  auto* progress = new TProgressDialog(nullptr, [&now] { return now; });
  // Runs before each check with the number of that check. The ASSERT leaves only this lambda, not
  // the test, so a window that is not visible means no click and then a wrong result below.
  speller->beforeCheck = [&](int n) {
    if (n == 2) now += 5000;  // the window shows at the next counted segment
    if (n == 4) {
      ASSERT_TRUE(progress->isVisible());
      QTest::mouseClick(progress->CancelButton, Qt::LeftButton);
    }
  };
  ShowWatcher<> watcher;
  // Not the mode the fixture starts with, so the check at the end shows that a cancelled run
  // leaves it as the caller set it.
  options.WorkingMode = TSpellerConfirmDialog::wmAccept;
  int result =
      TSpellerConfirmDialog::Execute(nullptr, options, segments, confirmed, discarded, speller);
  // Execute gives 1 for OK and 2 for Cancel. These are not QDialog's own codes, where Rejected is
  // 0.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(speller->checks, 4);  // stopped after the segment in which Cancel came
  // The progress window did show in this run, so the watcher counts the review window and not just
  // any window.
  EXPECT_EQ(watcher.shows, 0);
  EXPECT_EQ(TProgressDialog::Global(), nullptr);  // freed by the review
  EXPECT_EQ(options.WorkingMode, TSpellerConfirmDialog::wmAccept);
  EXPECT_EQ(Contents(discarded), "a:1");
}

TEST_F(ReviewWindowTest, DisabledSpellerReturnsCancelWithoutShowingTheWindow) {
  Segments({"a"});
  speller->enabled = false;
  // Created so that the last check means something: the global dialog must be freed even when the
  // review ends before checking a segment.
  new TProgressDialog();
  ShowWatcher<> watcher;
  EXPECT_EQ(
      TSpellerConfirmDialog::Execute(nullptr, options, segments, confirmed, discarded, speller), 2);
  EXPECT_EQ(watcher.shows, 0);
  EXPECT_EQ(TProgressDialog::Global(), nullptr);
}

// The progress window shows itself only after its first two seconds; a check that ends before
// then leaves it unseen, and one that outlasts them keeps it up to its end.
TEST_F(ReviewWindowTest, ProgressWindowAtTheEndOfTheFirstCheckOnlyWhenItHadShown) {
  Segments({"a", "b", "c", "d"});
  for (bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow check" : "short check");
    uint32_t now = 0;
    // A new dialog for each round, as the review frees the one it used. The hook below refers to
    // this round's variables and is replaced before the next round checks anything.
    auto* progress = new TProgressDialog(nullptr, [&now] { return now; });
    bool visibleAtLastSegment = false;
    speller->beforeCheck = [&](int) {
      if (slow) now += 1000;
      // Overwritten at each segment, so the value from the last one remains. In the slow round the
      // clock stands at 4000 by then, past the two seconds; in the short round it stays at 0.
      visibleAtLastSegment = progress->isVisible();
    };
    ShowWatcher<TProgressDialog> watcher;
    EXPECT_EQ(Execute([](TSpellerConfirmDialog& dialog) {
                QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
              }),
              1);
    // Exactly one show in the slow round: the window must not be hidden and shown again on the
    // way.
    EXPECT_EQ(watcher.shows, slow ? 1 : 0);
    EXPECT_EQ(visibleAtLastSegment, slow);
  }
}

TEST_F(ReviewWindowTest, OkAfterMovingAWordHandsTheDecisionsBack) {
  Segments({"alpha beta beta", "gamma"});
  discarded.Add(u"gamma", nullptr);
  int result = Execute([this](TSpellerConfirmDialog& dialog) {
    // Beta comes first because it occurs twice. Gamma is missing on the left because the caller's
    // discarded list already holds it, so it starts on the right.
    EXPECT_EQ(Rows(dialog.WordListView), "beta alpha");
    EXPECT_EQ(Rows(dialog.ExcludedListBox), "gamma");
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "&False Alarms");
    // Tests the beginning only, as rfind with position 0 can match nowhere else; the time that
    // follows differs from run to run.
    EXPECT_EQ(Text(dialog.StatusPanel->text()).rfind("Elapsed Time ", 0), 0u);
    EXPECT_FALSE(dialog.MainProgressBar->isVisible());
    EXPECT_EQ(Text(dialog.OptionsFrame->SettingsLabel->text()),
              Text(TSpellerConfirmOptionsFrame::SummaryText(kDefaultSpellerOptions)));
    Screenshot(&dialog, "review_window");

    ClickRow(dialog.WordListView, 1);
    QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
    EXPECT_EQ(Rows(dialog.WordListView), "beta");
    EXPECT_EQ(Rows(dialog.ExcludedListBox), "alpha gamma");
    // The moved word is the selected entry on the right.
    QModelIndexList selected = dialog.ExcludedListBox->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(Text(selected[0].data().toString()), "alpha");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Contents(confirmed), "beta:2");
  // Gamma came in with one null instance and occurs once in the segments, yet it goes back with a
  // count of 1: the two are not added together.
  EXPECT_EQ(Contents(discarded), "alpha:1 gamma:1");
}

TEST_F(ReviewWindowTest, CancelKeepsTheCallersListsAndOptions) {
  Segments({"alpha beta"});
  discarded.Add(u"alpha", nullptr);
  int result = Execute([](TSpellerConfirmDialog& dialog) {
    // Changing the mode swaps the sides. Alpha is discarded, so it was on the right; now the right
    // side holds the real misspellings, which puts beta there and alpha on the left.
    dialog.SetWorkingMode(TSpellerConfirmDialog::wmAccept);
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "Real &Misspellings");
    EXPECT_EQ(Rows(dialog.ExcludedListBox), "beta");
    EXPECT_EQ(Rows(dialog.WordListView), "alpha");
    // Single moves outside any bracket reach the views as row inserts and removals.
    dialog.Model().DiscardAt(0);
    EXPECT_EQ(Rows(dialog.ExcludedListBox), "alpha beta");
    EXPECT_EQ(Rows(dialog.WordListView), "");
    // DiscardAt moves from left to right and AcceptAt from right to left in either mode. Index 1
    // is beta here, since the right side now reads "alpha beta".
    dialog.Model().AcceptAt(1);
    EXPECT_EQ(Rows(dialog.ExcludedListBox), "alpha");
    EXPECT_EQ(Rows(dialog.WordListView), "beta");
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(result, 2);
  // Neither the mode change nor the two moves reach the caller: the window works on its own state
  // until OK.
  EXPECT_EQ(options.WorkingMode, TSpellerConfirmDialog::wmDiscard);
  EXPECT_EQ(Contents(discarded), "alpha:1");
  EXPECT_EQ(confirmed.Count(), 0);
}

TEST_F(ReviewWindowTest, AcceptButtonMovesSelectedEntriesBackInSortOrder) {
  Segments({"a b b c c c"});
  discarded.Add(u"c", nullptr);
  discarded.Add(u"a", nullptr);
  int result = Execute([](TSpellerConfirmDialog& dialog) {
    EXPECT_EQ(Rows(dialog.WordListView), "b");
    ClickRow(dialog.ExcludedListBox, 1);  // c
    EXPECT_TRUE(dialog.AcceptButton->isEnabled());
    QTest::mouseClick(dialog.AcceptButton, Qt::LeftButton);
    // The word returns to its place by count and not to the end: c occurs three times, b twice.
    EXPECT_EQ(Rows(dialog.WordListView), "c b");  // sorted by count again, most first
    EXPECT_EQ(Rows(dialog.ExcludedListBox), "a");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Contents(discarded), "a:1");
}

TEST_F(ReviewWindowTest, ApplyInTheOptionsFrameChecksAgainWithTheNewOptions) {
  Segments({"one two", "three"});
  int result = Execute([this](TSpellerConfirmDialog& dialog) {
    ClickRow(dialog.WordListView, 0);
    // The three words occur once each, so the test does not assume which one comes first. The text
    // is read before the move, because afterwards row 0 is another word.
    const QString word = dialog.WordListView->model()->index(0, 0).data().toString();
    QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
    ASSERT_EQ(dialog.ExcludedListBox->model()->rowCount(), 1);

    TSpellerConfirmOptionsFrame* frame = dialog.OptionsFrame;
    QTest::mouseClick(frame->ExpandButton, Qt::LeftButton);
    ASSERT_TRUE(frame->Expanded());
    ClickCheckBox(frame->CheckBox6);
    Screenshot(&dialog, "review_window_frame_expanded");
    const int checksBefore = speller->checks;
    QTest::mouseClick(frame->ApplyButton, Qt::LeftButton);
    // One check for each of the two segments, and all done by the time the click returns, so Apply
    // runs the whole re-check before it comes back.
    EXPECT_EQ(speller->checks, checksBefore + 2);
    EXPECT_TRUE(speller->lastOptions.Contains(CVtsoExcludeAbbreviations));
    EXPECT_FALSE(frame->Expanded());
    // The re-check kept the decision.
    EXPECT_EQ(Rows(dialog.ExcludedListBox), Text(word));
    EXPECT_FALSE(dialog.MainProgressBar->isVisible());
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(options.Speller.Contains(CVtsoExcludeAbbreviations));
  // Three words in all: the one moved right goes to the discarded list, the other two to the
  // confirmed one. The new option set reaches the caller too, as the window was closed with OK.
  EXPECT_EQ(confirmed.Count(), 2);
  EXPECT_EQ(discarded.Count(), 1);
}

TEST_F(ReviewWindowTest, EmptySavedOptionsStayEmptyThroughAnUnchangedApply) {
  Segments({"one"});
  // An empty set is a real choice of the user and must not be taken for missing options and
  // replaced by the defaults.
  options.Speller = TVtSpellerOptions{};
  int result = Execute([this](TSpellerConfirmDialog& dialog) {
    TSpellerConfirmOptionsFrame* frame = dialog.OptionsFrame;
    EXPECT_EQ(Text(frame->SettingsLabel->text()), "Currently Excluding: ");
    QTest::mouseClick(frame->ExpandButton, Qt::LeftButton);
    for (QCheckBox* box : {frame->CheckBox1, frame->CheckBox2, frame->CheckBox3})
      EXPECT_FALSE(box->isChecked()) << Text(box->text());
    QTest::mouseClick(frame->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(OptionsToInteger(speller->lastOptions), 0);
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(OptionsToInteger(options.Speller), 0);
}

TEST_F(ReviewWindowTest, LeavingTheExpandedFrameForgetsItsEdits) {
  Segments({"one"});
  int result = Execute([](TSpellerConfirmDialog& dialog) {
    TSpellerConfirmOptionsFrame* frame = dialog.OptionsFrame;
    QTest::mouseClick(frame->ExpandButton, Qt::LeftButton);
    // The box gets the focus first, so that moving it to the list below is a real departure from
    // the frame.
    frame->CheckBox6->setFocus();
    QTest::keyClick(frame->CheckBox6, Qt::Key_Space);
    ASSERT_TRUE(frame->CheckBox6->isChecked());
    dialog.ExcludedListBox->setFocus();
    // The window notices the lost focus when it is idle and not at the moment of the change;
    // without this call the frame would still be expanded at the next line.
    QCoreApplication::processEvents();  // the idle update
    EXPECT_FALSE(frame->Expanded());
    EXPECT_FALSE(frame->CheckBox6->isChecked());
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(options.Speller.Contains(CVtsoExcludeAbbreviations));
}

TEST_F(ReviewWindowTest, ErrorOfARecheckIsShownAndTheWindowStaysOpen) {
  Segments({"one two"});
  // Message boxes are recorded in shown while this object lives, so the error can be read and no
  // box waits for a user.
  platform::ScopedRecordingMessageBoxes boxes;
  int result = Execute([this, &boxes](TSpellerConfirmDialog& dialog) {
    // Set inside the running dialog, after the first check has succeeded, so only the re-check
    // started by F5 throws.
    speller->beforeCheck = [](int) { throw std::runtime_error("dictionary gone"); };
    QTest::keyClick(dialog.WordListView, Qt::Key_F5);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(platform::Utf16ToUtf8(boxes.shown[0].text), "dictionary gone");
    EXPECT_TRUE(dialog.isVisible());
    // The bar must be hidden on the way out through the exception as well, not only after a check
    // that ends normally.
    EXPECT_FALSE(dialog.MainProgressBar->isVisible());
    speller->beforeCheck = nullptr;
    QTest::keyClick(dialog.WordListView, Qt::Key_F5);  // a re-check that works
    // The failed run must leave nothing behind: the next re-check lists both words again, and the
    // final counts are one each and not doubled.
    EXPECT_EQ(Rows(dialog.WordListView), "one two");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Contents(confirmed), "one:1 two:1");
}

// OK and Cancel, by click or key, in both modes, with the first row selected (as activation
// leaves it), with nothing selected, after a move and after Apply of the options frame. OK hands
// the decisions over while the window still shows its lists, so every row must leave the caller
// exactly the decisions and nothing freed behind the window's back (the sanitizer build checks
// the latter).
enum class Close { OkClick, OkReturn, CancelClick, Escape };

struct CloseRow {
  const char* name;
  TSpellerConfirmDialog::TWorkingMode mode;
  bool moveFirst;    // the first row right with the arrow button
  bool apply;        // Apply in the options frame, unchanged
  bool rowSelected;  // the first row selected at the end; otherwise no row is
  Close close;
  int result;
  // Both lists as Contents writes them: each text with its number of instances, such as "beta:2",
  // parted by spaces; "" means an empty list.
  const char* confirmed;
  const char* discarded;
};

// GoogleTest finds this through the namespace of CloseRow, so it must stay beside the type.
// Failures then name the row where they would otherwise print its raw bytes.
void PrintTo(const CloseRow& aRow, std::ostream* aOut) {
  *aOut << aRow.name;
}

// Uses WithParamInterface because ReviewWindowTest already brings the test base class;
// TestWithParam would add a second one.
class ReviewWindowCloseTest : public ReviewWindowTest,
                              public ::testing::WithParamInterface<CloseRow> {};

TEST_P(ReviewWindowCloseTest, HandsBackTheDecisionsOnlyOnOk) {
  const CloseRow& row = GetParam();
  // Three words: beta twice, alpha and gamma once each.
  Segments({"alpha beta beta", "gamma"});
  options.WorkingMode = row.mode;
  int result = Execute([&row](TSpellerConfirmDialog& dialog) {
    QTreeView* words = dialog.WordListView;
    if (row.moveFirst) {
      ClickRow(words, 0);
      QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
    }
    if (row.apply) {
      QTest::mouseClick(dialog.OptionsFrame->ExpandButton, Qt::LeftButton);
      QTest::mouseClick(dialog.OptionsFrame->ApplyButton, Qt::LeftButton);
    }
    // At least one row must be left, since the selection steps below work on row 0. With three
    // words and at most one moved, two or three remain.
    ASSERT_GT(words->model()->rowCount(), 0);
    if (row.rowSelected) {
      // Clicks only when the row is not selected yet, so the selection left by activation, a move
      // or a re-check is tested as it stands.
      if (!words->selectionModel()->isRowSelected(0, QModelIndex())) ClickRow(words, 0);
    } else if (words->selectionModel()->hasSelection()) {
      // A control click takes the selected row out of the selection; it stays current.
      QRect rect = words->visualRect(words->selectionModel()->selectedRows()[0]);
      QTest::mouseClick(words->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
    // Makes sure the state named in the table was really reached; otherwise the row would pass
    // without testing its case.
    ASSERT_EQ(words->selectionModel()->hasSelection(), row.rowSelected);
    switch (row.close) {
      case Close::OkClick:
        QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
        break;
      case Close::OkReturn:
        // The key goes to the word list and not to a button, so the list has to let Return and
        // Escape through to the window.
        QTest::keyClick(words, Qt::Key_Return);
        break;
      case Close::CancelClick:
        QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
        break;
      case Close::Escape:
        QTest::keyClick(words, Qt::Key_Escape);
        break;
    }
  });
  EXPECT_EQ(result, row.result);
  EXPECT_EQ(Contents(confirmed), row.confirmed);
  EXPECT_EQ(Contents(discarded), row.discarded);
  // Both OK and Cancel leave the mode as it was, since no row changes it in the window.
  EXPECT_EQ(options.WorkingMode, row.mode);
}

// In wmAccept the right-hand words go back as confirmed and the left-hand ones to neither list, so
// OK without a move returns two empty lists. In wmDiscard the left goes back as confirmed and the
// right as discarded. Moving beta there gives "beta:2" on OK; Cancel after a re-check leaves
// "beta:1", the single null instance.
constexpr auto wmAccept = TSpellerConfirmDialog::wmAccept;
constexpr auto wmDiscard = TSpellerConfirmDialog::wmDiscard;

// Real Misspellings mode lists the least frequent words first (alpha gamma beta), False Alarms
// mode the most frequent (beta alpha gamma); so the first row is alpha or beta.
INSTANTIATE_TEST_SUITE_P(
    BothModes, ReviewWindowCloseTest,
    ::testing::Values(
        CloseRow{"AcceptOkAtOnce", wmAccept, false, false, true, Close::OkClick, 1, "", ""},
        CloseRow{"AcceptOkByReturn", wmAccept, false, false, true, Close::OkReturn, 1, "", ""},
        CloseRow{"AcceptOkNothingSelected", wmAccept, false, false, false, Close::OkClick, 1, "",
                 ""},
        CloseRow{"AcceptOkAfterMove", wmAccept, true, false, true, Close::OkClick, 1, "alpha:1",
                 ""},
        CloseRow{"AcceptOkAfterMoveNothingSelected", wmAccept, true, false, false, Close::OkClick,
                 1, "alpha:1", ""},
        CloseRow{"AcceptOkAfterApply", wmAccept, false, true, true, Close::OkClick, 1, "", ""},
        CloseRow{"AcceptOkAfterMoveAndApply", wmAccept, true, true, true, Close::OkReturn, 1,
                 "alpha:1", ""},
        CloseRow{"AcceptCancel", wmAccept, false, false, true, Close::CancelClick, 2, "", ""},
        CloseRow{"AcceptEscapeAfterMove", wmAccept, true, false, false, Close::Escape, 2, "", ""},
        // A re-check leaves the right-hand texts in the caller's list of the mode, each with one
        // null instance.
        CloseRow{"AcceptCancelAfterMoveAndApply", wmAccept, true, true, true, Close::CancelClick, 2,
                 "alpha:1", ""},
        CloseRow{"DiscardOkAtOnce", wmDiscard, false, false, true, Close::OkClick, 1,
                 "alpha:1 beta:2 gamma:1", ""},
        CloseRow{"DiscardOkNothingSelected", wmDiscard, false, false, false, Close::OkReturn, 1,
                 "alpha:1 beta:2 gamma:1", ""},
        CloseRow{"DiscardOkAfterMove", wmDiscard, true, false, true, Close::OkClick, 1,
                 "alpha:1 gamma:1", "beta:2"},
        CloseRow{"DiscardOkAfterApply", wmDiscard, false, true, false, Close::OkClick, 1,
                 "alpha:1 beta:2 gamma:1", ""},
        CloseRow{"DiscardOkAfterMoveAndApply", wmDiscard, true, true, true, Close::OkClick, 1,
                 "alpha:1 gamma:1", "beta:2"},
        CloseRow{"DiscardCancel", wmDiscard, false, false, false, Close::CancelClick, 2, "", ""},
        CloseRow{"DiscardEscapeAfterMove", wmDiscard, true, false, true, Close::Escape, 2, "", ""},
        CloseRow{"DiscardEscapeAfterMoveAndApply", wmDiscard, true, true, false, Close::Escape, 2,
                 "", "beta:1"}),
    [](const ::testing::TestParamInfo<CloseRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vettra
