#pragma once

// The small non-modal window that counts segments while the host feeds them and while the
// review checks them, and offers the only way to stop both. It stays hidden for its first two
// seconds, so short runs never show it, and refreshes its figures at most once a second.

#include <QDialog>

#include <cstdint>
#include <functional>

#include "review/review_progress.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vettra {

class TProgressDialog : public QDialog, public IReviewProgress {
  Q_OBJECT

 public:
  using TClock = std::function<uint32_t()>;

  // Enters itself as the global window when there is none. aClock gives milliseconds (the
  // platform tick count when empty).
  explicit TProgressDialog(QWidget* aParent = nullptr, TClock aClock = {});
  // Clears the global reference when it points to this window.
  ~TProgressDialog() override;

  // The one reachable progress window, or null.
  static TProgressDialog* Global();
  // Frees the global window, if any, and clears the reference.
  static void FreeGlobal();

  // One segment received from the host; true when the figures were refreshed.
  bool AddSegment();
  // One segment checked; true when the figures were refreshed.
  bool AddSegmentData(bool aWithErrors, int32_t aWordCount, int32_t aWordErrorCount) override;
  void UpdateData() override;
  void BringToFront() override;
  void ShowAfterCheck() override;

  bool UserCancel() const override { return FUserCancel; }
  void SetUserCancel(bool Value);

  // Escape and the window manager's close cancel, as the Cancel button does.
  void reject() override;

  int32_t SegmentCount() const { return FSegmentCount; }
  int32_t SegmentsDone() const { return FSegmentsDone; }
  int32_t SegmentsWithErrors() const { return FSegmentsWithErrors; }

  QLineEdit* SegmentCountEdit;
  QLineEdit* CorrectEdit;
  QLineEdit* WithErrorsEdit;
  QLineEdit* WordCountEdit;
  QLineEdit* WordErrorEdit;
  QPushButton* CancelButton;
  QProgressBar* MainProgressBar;

 private:
  void CancelButtonClick();
  // Shows the window once its first two seconds are over; refreshes at most once a second.
  bool ShowAndRefresh(bool aProcessEventsOnRefresh);

  int32_t FSegmentCount = 0;
  int32_t FSegmentsDone = 0;
  int32_t FSegmentsWithErrors = 0;
  int32_t FWordCount = 0;
  int32_t FWordErrorCount = 0;
  uint32_t FStartTime = 0;
  uint32_t FLastTime = 0;
  bool FUserCancel = false;
  bool FShownItself = false;

  TClock FClock;
};

}  // namespace vettra
