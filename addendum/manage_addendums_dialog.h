#pragma once

// "Manage Addendums": the addendums of the list with a check box each (active or not); new ones
// are added, and existing ones edited in the desktop's editor or deleted.

#include <QDialog>

#include <vector>

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vettra {

class TNxAddendumFile;
class TNxAddendumFilesList;

class TManageAddendumsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TManageAddendumsDialog(QWidget* aOwner = nullptr);

  // Shows the window modally for aAddendumList (borrowed) and returns the modal result (1 when
  // closed with Close). Only then are the ticks applied to the addendums (not saved).
  int ShowModal(TNxAddendumFilesList& aAddendumList);

  QWidget* Panel;
  QTreeWidget* AddendumList;
  QPushButton* CloseButton;
  QPushButton* AddButton;
  QPushButton* EditButton;
  QPushButton* DeleteButton;
  QObject* AddendumsActionList;  // owns the three actions
  QAction* AddAction;
  QAction* EditAction;
  QAction* DeleteAction;

  void AddActionExecute();
  void EditActionExecute();
  void DeleteActionExecute();

  void done(int aResult) override;
  // There is no close box: the window closes through Close only.
  void reject() override;

 protected:
  bool event(QEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void FormActivate();
  // Asks for a folder when none that exists is set; true when one is set afterwards.
  bool EnsureValidBaseDir();
  void UpdateActions();
  // The selected rows, top to bottom.
  std::vector<QTreeWidgetItem*> SelectedRows() const;
  // Makes the addendum's row the current, selected row.
  void SelectRowOf(const TNxAddendumFile& aAddendum);

  TNxAddendumFilesList* FList = nullptr;
  bool FActivated = false;
};

}  // namespace vettra
