/*
 * Edits a borrowed list of addendums through rows that are tied to it by name only: ticks, Edit
 * and Delete look the addendum up by the row's text. ShowModal fills the rows and runs the window,
 * and the first activation queues a check that the list has an existing root folder. Adding and
 * deleting change the list at once, while the ticks are applied in done when the window closes
 * through Close. Edit and Delete are enabled only while a row is selected.
 */
#include "addendum/manage_addendums_dialog.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <system_error>
#include <vector>

#include "addendum/addendums_dir_dialog.h"
#include "engine/addendum_files.h"
#include "gui/action_button.h"
#include "gui/desktop_open.h"
#include "gui/dialog_font.h"
#include "gui/guarded.h"
#include "gui/qt_text.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"

namespace vettra {

namespace {

// Serves both as this window's own result and as the value expected from
// TAddendumsDirDialog::ShowModal.
constexpr int kModalResultOk = 1;

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing.
bool IsExistingFolder(const std::u16string& aFolder) {
  std::error_code ec;
  return !aFolder.empty() && std::filesystem::is_directory(platform::ToPath(aFolder), ec);
}

}  // namespace

TManageAddendumsDialog::TManageAddendumsDialog(QWidget* aOwner)
    : QDialog(aOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("ManageAddendumsDialog");
  setWindowTitle("Manage Addendums");
  SetDialogFont(this);
  resize(354, 195);
  setSizeGripEnabled(true);

  Panel = new QWidget(this);
  AddendumList = new QTreeWidget(Panel);
  AddendumList->setObjectName("AddendumList");
  AddendumList->setColumnCount(1);
  AddendumList->setHeaderLabels({"Addendum"});
  AddendumList->header()->setStretchLastSection(true);
  AddendumList->setRootIsDecorated(false);
  // Delete and Edit act on every selected row, so several can be chosen at once.
  AddendumList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  AddendumList->setSelectionBehavior(QAbstractItemView::SelectRows);

  AddendumsActionList = new QObject(this);
  AddAction = new QAction("&Add", AddendumsActionList);
  EditAction = new QAction("&Edit", AddendumsActionList);
  DeleteAction = new QAction("&Delete", AddendumsActionList);
  connect(AddAction, &QAction::triggered, this, &TManageAddendumsDialog::AddActionExecute);
  connect(EditAction, &QAction::triggered, this, &TManageAddendumsDialog::EditActionExecute);
  connect(DeleteAction, &QAction::triggered, this, &TManageAddendumsDialog::DeleteActionExecute);

  CloseButton = new QPushButton("&Close", Panel);
  CloseButton->setObjectName("CloseButton");
  // Return therefore closes the window and applies the ticks.
  CloseButton->setDefault(true);
  AddButton = new QPushButton("&Add", Panel);
  AddButton->setObjectName("AddButton");
  EditButton = new QPushButton(Panel);
  EditButton->setObjectName("EditButton");
  DeleteButton = new QPushButton(Panel);
  DeleteButton->setObjectName("DeleteButton");
  BindButtonToAction(EditButton, EditAction);
  BindButtonToAction(DeleteButton, DeleteAction);
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
  // Add is wired by hand and takes no part in UpdateActions, so it stays usable with no row
  // selected.
  connect(AddButton, &QPushButton::clicked, AddAction, &QAction::trigger);
  setTabOrder(AddendumList, CloseButton);
  setTabOrder(CloseButton, AddButton);
  setTabOrder(AddButton, EditButton);
  setTabOrder(EditButton, DeleteButton);

  connect(AddendumList, &QTreeWidget::itemSelectionChanged, this,
          &TManageAddendumsDialog::UpdateActions);
  // No row is selected yet, so this starts Edit and Delete disabled without waiting for a
  // selection signal.
  UpdateActions();
}

// Gives the list the room left of a fixed button column. At 354 by 195 the list spans 8 to 263
// across and 8 to 187 down, and the buttons 271 to 346.
void TManageAddendumsDialog::resizeEvent(QResizeEvent* aEvent) {
  QDialog::resizeEvent(aEvent);
  const int width = aEvent->size().width();
  const int height = aEvent->size().height();
  Panel->setGeometry(0, 0, width, height);
  AddendumList->setGeometry(8, 8, width - 99, height - 16);
  const int left = width - 83;
  CloseButton->setGeometry(left, 9, 75, 25);
  AddButton->setGeometry(left, 49, 75, 25);
  EditButton->setGeometry(left, 80, 75, 25);
  DeleteButton->setGeometry(left, 111, 75, 25);
}

// aAddendumList must outlive the call, since the handlers reach it through FList. Resetting
// FActivated makes the folder check run again for each showing, and clearing the rows lets one
// dialog object be shown repeatedly.
int TManageAddendumsDialog::ShowModal(TNxAddendumFilesList& aAddendumList) {
  FList = &aAddendumList;
  FActivated = false;
  AddendumList->clear();
  for (int32_t i = 0; i < FList->AddendumCount(); ++i) {
    const TNxAddendumFile* addendum = FList->GetAddendum(i);
    auto* row = new QTreeWidgetItem(AddendumList, {ToQString(addendum->Name())});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, addendum->IsActive() ? Qt::Checked : Qt::Unchecked);
  }
  UpdateActions();
  return exec();
}

bool TManageAddendumsDialog::event(QEvent* aEvent) {
  // The folder check runs once the window is up, not inside the activation itself: it may open
  // windows of its own, whose closing activates this one again.
  if (aEvent->type() == QEvent::WindowActivate && FList != nullptr && !FActivated) {
    // Set before the timer is queued, so that a further activation arriving before the check runs
    // does not queue a second one.
    FActivated = true;
    QTimer::singleShot(0, this, [this] { Guarded(this, [this] { FormActivate(); }); });
  }
  return QDialog::event(aEvent);
}

void TManageAddendumsDialog::FormActivate() {
  // The answer is ignored: without a folder the window stays open, and AddActionExecute asks
  // again.
  EnsureValidBaseDir();
}

bool TManageAddendumsDialog::EnsureValidBaseDir() {
  if (IsExistingFolder(FList->BaseDir())) return true;
  platform::ShowMessage(platform::MessageKind::Information, u"Norlith Vettra SpellChecker",
                        u"No valid Root folder for Addendums is defined.\nPlease define a folder "
                        u"in order to manage Addendum files.");
  TAddendumsDirDialog dialog(this);
  dialog.AddendumsDir = FList->BaseDir();
  // Cancel empties the dialog's AddendumsDir, so the list takes the value only after OK and
  // otherwise keeps its old folder.
  if (dialog.ShowModal() == kModalResultOk) FList->SetBaseDir(dialog.AddendumsDir);
  // Tests the list's own folder again rather than trusting the dialog's result, so true means that
  // the folder in use exists.
  return IsExistingFolder(FList->BaseDir());
}

void TManageAddendumsDialog::UpdateActions() {
  const bool selected = !AddendumList->selectedItems().isEmpty();
  EditAction->setEnabled(selected);
  DeleteAction->setEnabled(selected);
}

// Goes from the cheapest refusal to the lasting change: an empty or cancelled name, a name already
// listed, a missing folder, and only then a new entry. The list is saved right after the row is
// added, so a new addendum does not depend on how the window is closed.
void TManageAddendumsDialog::AddActionExecute() {
  Guarded(this, [this] {
    bool confirmed = false;
    const QString name =
        QInputDialog::getText(this, "Vettra Speller", "Enter a Name for the new Addendum",
                              QLineEdit::Normal, QString(), &confirmed);
    if (!confirmed || name.isEmpty()) return;
    if (const TNxAddendumFile* existing = FList->FindAddendum(ToU16(name))) {
      SelectRowOf(*existing);
      return;
    }
    // An addendum lives in a folder: without one that exists, ask for it first.
    if (!EnsureValidBaseDir()) return;
    // AddAddendum returns an addendum either way, so comparing the count before and after tells a
    // new one from one already held.
    const int32_t before = FList->AddendumCount();
    TNxAddendumFile& addendum = FList->AddAddendum(ToU16(name));
    // A name whose file-safe form the list already holds ("IT/Terms" beside "IT_Terms") is that
    // addendum: its row is shown rather than a second row for it.
    if (FList->AddendumCount() == before) {
      SelectRowOf(addendum);
      return;
    }
    // The row shows the name as the list keeps it (a file name's forbidden characters
    // replaced), so that its tick and Delete find the addendum.
    auto* row = new QTreeWidgetItem(AddendumList, {ToQString(addendum.Name())});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Checked);
    FList->SaveToDisk();
  });
}

// Expects the name as the list keeps it, because rows are matched by exact text. Selecting the row
// also triggers UpdateActions through the selection signal. Without a matching row nothing
// changes.
void TManageAddendumsDialog::SelectRowOf(const TNxAddendumFile& aAddendum) {
  const QString caption = ToQString(aAddendum.Name());
  for (int i = 0; i < AddendumList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = AddendumList->topLevelItem(i);
    if (row->text(0) != caption) continue;
    AddendumList->setCurrentItem(row);
    AddendumList->scrollToItem(row);
    return;
  }
}

void TManageAddendumsDialog::EditActionExecute() {
  Guarded(this, [this] {
    for (QTreeWidgetItem* row : SelectedRows()) {
      TNxAddendumFile* addendum = FList->FindAddendum(ToU16(row->text(0)));
      // A row whose name the list no longer finds is skipped, and the remaining rows are still
      // handled.
      if (addendum == nullptr) continue;
      const std::filesystem::path file = platform::ToPath(addendum->FileName());
      std::error_code ec;
      // A new addendum has no file until a word is added: there is nothing to open.
      if (std::filesystem::exists(file, ec)) OpenFileWithDesktop(file);
    }
  });
}

void TManageAddendumsDialog::DeleteActionExecute() {
  Guarded(this, [this] {
    // Taken before any row goes: removing a row moves the current row, and with it the
    // selection, onto a neighbour.
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty()) return;
    // One question covers the whole selection; an answer other than Yes leaves both the list and
    // the rows untouched.
    if (platform::ShowMessage(platform::MessageKind::Question, u"Vettra Speller",
                              u"Do you really want to delete the selected Addendums?",
                              platform::MessageButtons::YesNo) != platform::MessageResult::Yes)
      return;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      // The name is read from the row, so the addendum has to go before the row is destroyed.
      // Deleting a QTreeWidgetItem also takes it out of the tree.
      FList->DeleteAddendum(ToU16((*it)->text(0)));
      delete *it;
    }
    // Brings the buttons in line with whatever selection is left once the rows are gone.
    UpdateActions();
  });
}

// Walks the rows themselves to get their order on screen, which QTreeWidget::selectedItems does
// not promise. The pointers stay owned by the tree and are valid only until their rows are
// deleted.
std::vector<QTreeWidgetItem*> TManageAddendumsDialog::SelectedRows() const {
  std::vector<QTreeWidgetItem*> rows;
  for (int i = 0; i < AddendumList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = AddendumList->topLevelItem(i);
    if (row->isSelected()) rows.push_back(row);
  }
  return rows;
}

// Copies the ticks into the addendums only for the Close result; another result closes the window
// and leaves their active state alone. Names no longer in the list are passed over.
void TManageAddendumsDialog::done(int aResult) {
  if (aResult == kModalResultOk && FList != nullptr) {
    for (int i = 0; i < AddendumList->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = AddendumList->topLevelItem(i);
      if (TNxAddendumFile* addendum = FList->FindAddendum(ToU16(row->text(0))))
        addendum->SetIsActive(row->checkState(0) == Qt::Checked);
    }
  }
  QDialog::done(aResult);
}

// QDialog sends Escape here. Doing nothing keeps the window open, so the ticks cannot be dropped
// by accident.
void TManageAddendumsDialog::reject() {}

}  // namespace vettra
