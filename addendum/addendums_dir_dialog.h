#pragma once

// "Set Addendum Folder": the user picks the folder that holds the addendum files.

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vettra {

class TAddendumsDirDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TAddendumsDirDialog(QWidget* aOwner = nullptr);

  // Shown on opening (the default folder when empty); the chosen folder after OK, empty after
  // Cancel.
  std::u16string AddendumsDir;

  // Shows the window modally: 1 for OK, 2 for Cancel. An error finding the default folder
  // reaches the caller and the window does not appear.
  int ShowModal();

  QWidget* Panel;
  QLabel* Label1;
  QLineEdit* AddendumDirEdit;
  QPushButton* BrowseButton;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // OK creates the folder with its parents; a folder that cannot be created is reported and
  // keeps the window open. Any other close empties AddendumsDir.
  void done(int aResult) override;
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void BrowseButtonClick();
};

}  // namespace vettra
