#pragma once

// "Select Instances to add": the spellings of a word, each with a check box, of which the user
// ticks those to add to an addendum.

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace vettra {

// A string with its mark: 1 when it is to be added, 0 when not.
struct TMarkedString {
  std::u16string Text;
  int Mark = 1;
  bool operator==(const TMarkedString&) const = default;
};
using TMarkedStringList = std::vector<TMarkedString>;

class TAddendumWordsSelectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TAddendumWordsSelectDialog(QWidget* aOwner = nullptr);

  // Borrowed from the caller. Shown ticked when the window opens; closing with OK or Cancel
  // alike writes the ticks back as the marks, rows in order.
  TMarkedStringList* WordList() const { return FWordList; }
  void SetWordList(TMarkedStringList* aValue) { FWordList = aValue; }

  QTreeWidget* ListView;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  void done(int aResult) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  TMarkedStringList* FWordList = nullptr;
  bool FFilled = false;
};

}  // namespace vettra
