/*
 * Keeps the running figures of a check in plain counters and copies them into the dialog's fields
 * from time to time. AddSegment and AddSegmentData count, then mostly hand over to ShowAndRefresh,
 * which decides by the clock whether to show the window and whether to call UpdateData. Both
 * handle waiting Qt events on the way, which is how a click on Cancel gets in while the caller's
 * loop is busy. Once FUserCancel is set, both return at once and the counters stand still.
 */
#include "review/progress_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <utility>

#include "gui/dialog_font.h"
#include "gui/qt_text.h"
#include "platform/number_locale.h"
#include "platform/ticks.h"

namespace vettra {
namespace {

// Set by the first window built while it is null; a second window alive at the same time leaves it
// alone.
TProgressDialog* gProgressDialog = nullptr;

}  // namespace

TProgressDialog::TProgressDialog(QWidget* aParent, TClock aClock)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FClock(std::move(aClock)) {
  if (!FClock) FClock = [] { return platform::TickCount(); };
  if (gProgressDialog == nullptr) gProgressDialog = this;

  setObjectName("ProgressDialog");
  setWindowTitle("Norlith Vettra Spell Checker");
  setModal(false);
  SetDialogFont(this);

  auto label = [this](const char* name, const char* text, int x, int y) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
  };
  label("Label1", "Segments:", 8, 13);
  label("Label5", "Correct:", 32, 35);
  label("Label2", "With Errors:", 32, 56);
  label("Label3", "Words:", 8, 80);
  label("Label4", "Unknown:", 32, 99);

  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(176, 8, 65, 25);
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });

  // Read-only figures in the window's colour, skipped by the Tab key.
  auto edit = [this](const char* name, int y) {
    auto* e = new QLineEdit("0", this);
    e->setObjectName(name);
    e->setGeometry(96, y, 65, 21);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette palette = e->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    e->setPalette(palette);
    return e;
  };
  SegmentCountEdit = edit("SegmentCountEdit", 8);
  CorrectEdit = edit("CorrectEdit", 32);
  WithErrorsEdit = edit("WithErrorsEdit", 53);
  WordCountEdit = edit("WordCountEdit", 75);
  WordErrorEdit = edit("WordErrorEdit", 96);

  MainProgressBar = new QProgressBar(this);
  MainProgressBar->setObjectName("MainProgressBar");
  MainProgressBar->setGeometry(8, 123, 234, 17);
  MainProgressBar->setRange(0, 100);
  MainProgressBar->setValue(0);
  MainProgressBar->setTextVisible(false);

  setFixedSize(250, 149);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect desktop = screen->availableGeometry();
    // The centre of the 250 by 149 window is (124, 74) in its own coordinates, so the two centres
    // meet.
    move(desktop.center() - rect().center());
  }
  CancelButton->setFocus();

  // Both limits start equal, so the ShowAndRefresh call that first shows the window also fills it:
  // with the clock at 5000 both become 7000, and 7001 is the first time to pass.
  FStartTime = FLastTime = FClock() + 2000;
}

TProgressDialog::~TProgressDialog() {
  if (gProgressDialog == this) gProgressDialog = nullptr;
}

TProgressDialog* TProgressDialog::Global() {
  return gProgressDialog;
}

void TProgressDialog::FreeGlobal() {
  // The reference is cleared before the delete, so Global() already gives null while the window is
  // being destroyed.
  TProgressDialog* dialog = gProgressDialog;
  gProgressDialog = nullptr;
  delete dialog;
}

bool TProgressDialog::AddSegment() {
  if (FUserCancel) return false;
  int32_t r = FSegmentCount % 16;
  ++FSegmentCount;
  // The 1st, 17th, 33rd ... call only counts.
  if (r == 0) return false;
  return ShowAndRefresh(true);
}

bool TProgressDialog::AddSegmentData(bool aWithErrors, int32_t aWordCount,
                                     int32_t aWordErrorCount) {
  if (FUserCancel) return false;
  // Calls 1, 4097, 8193 and so on only count.
  int32_t r = FSegmentsDone & 0xFFF;
  ++FSegmentsDone;
  if (aWithErrors) ++FSegmentsWithErrors;
  // The word figures arrive as totals and replace the old ones; only the segment figures add up
  // here.
  FWordCount = aWordCount;
  FWordErrorCount = aWordErrorCount;
  if (r == 0) return false;
  // A click on Cancel takes effect here.
  QApplication::processEvents();
  if (FUserCancel) return false;
  return ShowAndRefresh(false);
}

bool TProgressDialog::ShowAndRefresh(bool aProcessEventsOnRefresh) {
  uint32_t now = FClock();
  if (!isVisible() && now > FStartTime) {
    show();
    FShownItself = true;
  }
  if (isVisible() && now > FLastTime) {
    FLastTime = now + 1000;
    UpdateData();
    if (aProcessEventsOnRefresh) QApplication::processEvents();
    return true;
  }
  return false;
}

void TProgressDialog::UpdateData() {
  SegmentCountEdit->setText(ToQString(FormatNumber(FSegmentCount)));
  CorrectEdit->setText(ToQString(FormatNumber(FSegmentsDone)));
  WithErrorsEdit->setText(ToQString(FormatNumber(FSegmentsWithErrors)));
  WordCountEdit->setText(ToQString(FormatNumber(FWordCount)));
  WordErrorEdit->setText(ToQString(FormatNumber(FWordErrorCount)));
  // Checked segments as a percentage of those received, rounded down: 50 of 200 give 25. The
  // product is taken in 64 bits because a count above about 21 million, times 100, would overflow
  // 32.
  MainProgressBar->setValue(
      FSegmentCount > 0
          ? static_cast<int>(static_cast<int64_t>(FSegmentsDone) * 100 / FSegmentCount)
          : 0);
}

void TProgressDialog::BringToFront() {
  if (isVisible()) {
    raise();
    activateWindow();
  }
}

void TProgressDialog::ShowAfterCheck() {
  // A run too short to have shown the window does not show it at its end either.
  if (!FShownItself) return;
  QThread::msleep(10);
  if (!isVisible()) show();
}

void TProgressDialog::reject() {
  SetUserCancel(true);
  // SetUserCancel hides only when the flag changes; this also hides a window that was shown again
  // after a cancel.
  hide();
}

void TProgressDialog::SetUserCancel(bool Value) {
  if (Value == FUserCancel) return;
  FUserCancel = Value;
  if (Value) hide();
}

void TProgressDialog::CancelButtonClick() {
  SetUserCancel(true);
  QApplication::processEvents();
}

}  // namespace vettra
