/*
 * Shows a borrowed list of strings as rows with check boxes and writes the ticks back into that
 * list on closing. The caller sets the list before showing the window; the first show with a list
 * builds the rows, and done rebuilds the list from them. OK and Cancel differ only in the result
 * code.
 */
#include "addendum/addendum_words_select_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "gui/dialog_font.h"
#include "gui/qt_text.h"

namespace vettra {

namespace {
constexpr int kModalResultOk = 1;
// Not QDialog::Rejected, which is 0: callers have to compare with 2.
constexpr int kModalResultCancel = 2;
}  // namespace

TAddendumWordsSelectDialog::TAddendumWordsSelectDialog(QWidget* aOwner)
    : QDialog(aOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("AddendumWordsSelectDialog");
  setWindowTitle("Select Instances to add");
  SetDialogFont(this);
  setFixedSize(356, 205);

  ListView = new QTreeWidget(this);
  ListView->setObjectName("ListView");
  ListView->setGeometry(8, 8, 250, 185);
  ListView->setColumnCount(1);
  ListView->setHeaderHidden(true);
  ListView->header()->setStretchLastSection(true);
  ListView->setRootIsDecorated(false);

  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(270, 8, 75, 25);
  OKButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(270, 39, 75, 25);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });
}

void TAddendumWordsSelectDialog::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // Rows are built once per dialog, so a list set after that is not loaded. Without a list FFilled
  // stays false and a later show can still fill the rows.
  if (FWordList == nullptr || FFilled) return;
  FFilled = true;
  for (const TMarkedString& word : *FWordList) {
    auto* row = new QTreeWidgetItem(ListView, {ToQString(word.Text)});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // Incoming marks are not looked at: a word with mark 0 starts ticked too.
    row->setCheckState(0, Qt::Checked);
  }
}

void TAddendumWordsSelectDialog::done(int aResult) {
  if (FWordList != nullptr) {
    // The entries are replaced, not updated in place, so pointers or iterators into the list do
    // not survive closing.
    FWordList->clear();
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = ListView->topLevelItem(i);
      FWordList->push_back({ToU16(row->text(0)), row->checkState(0) == Qt::Checked ? 1 : 0});
    }
  }
  QDialog::done(aResult == kModalResultOk ? kModalResultOk : kModalResultCancel);
}

// Escape arrives here and is routed through done, so the marks are written then as well.
void TAddendumWordsSelectDialog::reject() {
  done(kModalResultCancel);
}

}  // namespace vettra
