// The review window's controls, actions and menus, made in the order of the window's component
// list in speller_confirm_dialog.h.

#include "review/speller_confirm_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "gui/action_button.h"
#include "review/instance_panel.h"
#include "review/menu_item.h"
#include "review/speller_confirm_options_frame.h"
#include "review/word_list_item_models.h"
#include "review/word_list_view.h"

namespace vettra {

// Must run before CreateControls and CreateMenus, which hand these pointers to buttons and menus.
// The lambda fills the member passed by reference, so a member is usable only after its own add
// line. The window is the parent and owner of the actions, and FActions keeps them in the order of
// these lines.
void TSpellerConfirmDialog::CreateActions() {
  auto add = [this](QAction*& aAction, const char* aName, const char* aCategory,
                    const char* aCaption, QKeySequence aShortcut = {}) {
    aAction = new QAction(QString::fromUtf8(aCaption), this);
    aAction->setObjectName(aName);
    // The category travels with the action as a dynamic property, so Category() can read it back
    // from a plain QAction pointer without a subclass or a lookup table.
    aAction->setProperty(kCategoryProperty, QString(aCategory));
    aAction->setShortcut(aShortcut);
    FActions.push_back(aAction);
  };
  add(ActionDiscardSelection, "ActionDiscardSelection", "Discard", "Selected Words");
  add(ActionDiscardMenu, "ActionDiscardMenu", "Discard", "\u25BC");
  add(ActionDiscardAll, "ActionDiscardAll", "Discard", "All Words");
  add(ActionDiscardUpper, "ActionDiscardUpper", "Discard", "UPPERCASE Words");
  add(ActionDiscardUpperInSource, "ActionDiscardUpperInSource", "Discard",
      "UPPERCASE Words also in Source");
  add(ActionDiscardAbbreviations, "ActionDiscardAbbreviations", "Discard", "Abbreviations");
  add(ActionDiscardCopy, "ActionDiscardCopy", "Discard", "Copy to Clipboard");
  add(ActionDiscardOpenMSWord, "ActionDiscardOpenMSWord", "Discard", "Open as Word Document");
  add(ActionDiscardOpenMSExcel, "ActionDiscardOpenMSExcel", "Discard", "Open as Excel Workbook");
  add(ActionAcceptSelection, "ActionAcceptSelection", "Accept", "Selected Words");
  add(ActionAcceptAll, "ActionAcceptAll", "Accept", "All Words");
  add(ActionAcceptMenu, "ActionAcceptMenu", "Accept", "\u25BC");
  add(ActionAcceptUpper, "ActionAcceptUpper", "Accept", "UPPERCASE Words");
  add(ActionAcceptUpperInSource, "ActionAcceptUpperInSource", "Accept",
      "UPPERCASE Words also in Source");
  add(ActionAcceptAbbreviations, "ActionAcceptAbbreviations", "Accept", "Abbreviations");
  add(ActionAcceptCopy, "ActionAcceptCopy", "Accept", "Copy to Clipboard");
  add(ActionAcceptOpenMSWord, "ActionAcceptOpenMSWord", "Accept", "Open as Word Document");
  add(ActionAcceptOpenMSExcel, "ActionAcceptOpenMSExcel", "Accept", "Open as Excel Workbook");
  add(ActionInstancePrevious, "ActionInstancePrevious", "Instance", "Previous Instance");
  add(ActionInstanceNext, "ActionInstanceNext", "Instance", "Next Instance");
  add(ActionLayoutIncFontSize, "ActionLayoutIncFontSize", "Layout", "Enlarge Font",
      QKeySequence(Qt::CTRL | Qt::Key_B));
  add(ActionLayoutDecFontSize, "ActionLayoutDecFontSize", "Layout", "Reduce Font",
      QKeySequence(Qt::CTRL | Qt::Key_S));
  add(ActionLayoutSwapWorkingMode, "ActionLayoutSwapWorkingMode", "Layout", "Change Working Mode",
      QKeySequence(Qt::CTRL | Qt::Key_M));
  add(ActionSpellerCheck, "ActionSpellerCheck", "Speller", "Check", QKeySequence(Qt::Key_F5));
  add(ActionManageAddendums, "ActionManageAddendums", "Speller", "Manage Addendums...");
  add(ActionAddendumsDir, "ActionAddendumsDir", "Speller", "Set Addendum Folder...");
  add(ActionHelpHelp, "ActionHelpHelp", "Help", "Help", QKeySequence(Qt::Key_F1));
  add(ActionHelpAbout, "ActionHelpAbout", "Help", "About...");
  // The window's shortcuts work wherever the focus is inside it.
  addActions(QList<QAction*>(FActions.begin(), FActions.end()));
}

// An action that did not go through add has no such property; the invalid QVariant then turns into
// an empty string, not an error.
QString TSpellerConfirmDialog::Category(const QAction* aAction) {
  return aAction->property(kCategoryProperty).toString();
}

// Needs the actions from CreateActions for the bound buttons, and FModel for the two lists.
// CreateMenus has to come later, since it uses the layout installed here and both list views. The
// widgets get a parent as they are made, so Qt deletes them with the window.
void TSpellerConfirmDialog::CreateControls() {
  // Passing the window makes this its layout. Row 0 holds the main panel and the right panel side
  // by side, and row 1 holds the status bar across both columns.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  auto* mainLayout = new QVBoxLayout(MainPanel);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  MainSplitter = new QSplitter(Qt::Vertical, MainPanel);
  MainSplitter->setObjectName("MainSplitter");
  MainSplitter->setHandleWidth(5);
  // Without this, dragging the handle past a side's minimum height would fold that side away to
  // nothing.
  MainSplitter->setChildrenCollapsible(false);
  mainLayout->addWidget(MainSplitter);
  WordListPanel = new QWidget(MainSplitter);
  WordListPanel->setObjectName("WordListPanel");
  // The panel gets no layout, so nothing moves its children by itself when its size changes. The
  // filter shows the panel's events to the window before the panel handles them.
  WordListPanel->installEventFilter(this);
  SegmentPanel = new TInstancePanel(MainSplitter);
  // Neither side of the splitter gets smaller than 120 pixels; the word lists take what the
  // window gains.
  WordListPanel->setMinimumHeight(120);
  SegmentPanel->setMinimumHeight(120);
  MainSplitter->addWidget(WordListPanel);
  MainSplitter->addWidget(SegmentPanel);
  // Index 0 is the word lists and 1 the segment panel, after the order of the addWidget calls.
  // With factors 1 and 0, a window made 100 pixels taller gives all 100 to the lists.
  MainSplitter->setStretchFactor(0, 1);
  MainSplitter->setStretchFactor(1, 0);
  // Only a starting split: QSplitter adapts the two figures to the height it really has, and
  // PlaceKeptSplitter replaces them when a height kept from an earlier run can be fitted.
  MainSplitter->setSizes({320, 139});
  grid->addWidget(MainPanel, 0, 0);

  auto* rightFrame = new QFrame(this);
  rightFrame->setFrameShape(QFrame::Panel);
  rightFrame->setFrameShadow(QFrame::Raised);
  RightPanel = rightFrame;
  RightPanel->setObjectName("RightPanel");
  // The fixed width leaves extra window width to the main panel. The buttons are placed by hand
  // and end at 8 + 65 = 73, inside the 80 pixels.
  RightPanel->setFixedWidth(80);
  grid->addWidget(RightPanel, 0, 1);
  CloseButton = new QPushButton("OK", RightPanel);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setGeometry(8, 8, 65, 25);
  // Enter presses OK unless a focused auto-default button takes it over. Push buttons in a QDialog
  // are auto-default from the start, so Cancel answers Enter while it has the focus; Help and
  // About have that turned off and leave Enter to OK.
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
  CancelButton = new QPushButton("Cancel", RightPanel);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(8, 40, 65, 25);
  // Goes through reject(), as the Esc key does in a QDialog, so both ways of cancelling end alike.
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  HelpButton = new QPushButton(RightPanel);
  HelpButton->setObjectName("HelpButton");
  HelpButton->setGeometry(8, 71, 65, 25);
  HelpButton->setAutoDefault(false);
  BindButtonToAction(HelpButton, ActionHelpHelp);
  AboutButton = new QPushButton(RightPanel);
  AboutButton->setObjectName("AboutButton");
  AboutButton->setGeometry(8, 102, 65, 25);
  AboutButton->setAutoDefault(false);
  BindButtonToAction(AboutButton, ActionHelpAbout);

  MainStatusBar = new QStatusBar(this);
  MainStatusBar->setObjectName("MainStatusBar");
  MainStatusBar->setFixedHeight(19);
  MainStatusBar->setSizeGripEnabled(true);
  StatusPanel = new QLabel(MainStatusBar);
  StatusPanel->setObjectName("StatusPanel");
  // With the default automatic format, a text that looks like markup would be rendered as rich
  // text instead of being shown as it is.
  StatusPanel->setTextFormat(Qt::PlainText);
  MainStatusBar->addWidget(StatusPanel, 1);
  grid->addWidget(MainStatusBar, 1, 0, 1, 2);

  // Belongs to no layout, so the code that shows it must also place it. Its height of 17 fits
  // inside the status bar's 19.
  MainProgressBar = new QProgressBar(this);
  MainProgressBar->setObjectName("MainProgressBar");
  MainProgressBar->resize(150, 17);
  MainProgressBar->setTextVisible(false);
  MainProgressBar->hide();

  // Made before the lists, it lies beneath them in the stacking order until its SetExpanded raises
  // it. The height given here has room for the collapsed header only.
  OptionsFrame = new TSpellerConfirmOptionsFrame(WordListPanel);
  OptionsFrame->setObjectName("OptionsFrame");
  OptionsFrame->setGeometry(5, 8, 584, 23);

  FExcludedModel = new TExcludedItemModel(FModel, this);

  // The ampersand makes Alt+U the label's mnemonic; the buddy set below is the widget that then
  // receives the focus.
  Label1 = new QLabel("&Unknown Words", WordListPanel);
  Label1->setObjectName("Label1");
  WordListView = new TWordListView(FModel, WordListPanel);
  WordListView->setObjectName("WordListView");
  FWordListModel = WordListView->ItemModel();
  Label1->setBuddy(WordListView);

  ExcludedLabel = new QLabel(WordListPanel);
  ExcludedLabel->setObjectName("ExcludedLabel");
  ExcludedListBox = new QListView(WordListPanel);
  ExcludedListBox->setObjectName("ExcludedListBox");
  // This gives the view its selection model, so it must come before the selectionChanged
  // connection below. Setting another model afterwards would leave that connection on the old
  // selection model.
  ExcludedListBox->setModel(FExcludedModel);
  ExcludedListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ExcludedListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view measures one row and takes its size for the others, which keeps long lists quick but
  // holds only while rows are equally high.
  ExcludedListBox->setUniformItemSizes(true);
  ExcludedLabel->setBuddy(ExcludedListBox);

  // The arrow buttons show arrows, not their actions' captions.
  auto arrowButton = [this](const char* aName, QAction* aAction, const char* aArrow,
                            int aPixelSize) {
    auto* button = new QPushButton(WordListPanel);
    button->setObjectName(aName);
    // A click leaves the focus where it was, for instance in a word list, so the keyboard user is
    // not pulled away and no focus change is reported.
    button->setFocusPolicy(Qt::NoFocus);
    BindButtonToAction(button, aAction);
    if (aArrow != nullptr) {
      const QString arrow = QString::fromUtf8(aArrow);
      button->setText(arrow);
      // An action also emits changed when it is enabled or disabled, and a handler copying its
      // caption would then wipe out the arrow. Qt runs handlers in the order they were connected,
      // so this one, connected after BindButtonToAction, runs after those connected to the action
      // there. Naming the button as context ends the connection when the button goes.
      connect(aAction, &QAction::changed, button, [button, arrow] { button->setText(arrow); });
    }
    QFont arrowFont("Arial");
    arrowFont.setPixelSize(aPixelSize);
    button->setFont(arrowFont);
    return button;
  };
  DiscardButton = arrowButton("DiscardButton", ActionDiscardSelection, "\u25BA", 19);
  // No arrow is passed, so the text is not overridden: the action's own caption is already the
  // down arrow.
  DiscardMenuButton = arrowButton("DiscardMenuButton", ActionDiscardMenu, nullptr, 8);
  AcceptButton = arrowButton("AcceptButton", ActionAcceptSelection, "\u25C4", 19);
  AcceptMenuButton = arrowButton("AcceptMenuButton", ActionAcceptMenu, nullptr, 8);

  // Selections change what the move actions may do at once, not only at the next idle pass.
  connect(WordListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActionStates(); });
  connect(ExcludedListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActionStates(); });
  // This signal covers the whole application, so it also reports widgets of other windows. Either
  // pointer is null when the focus comes from or goes to somewhere outside the application, and
  // FocusChanged receives it as such.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* aOld, QWidget* aNow) { FocusChanged(aOld, aNow); });
}

// Most entries are the shared QAction objects themselves, so a change to an action's state or
// caption shows in each menu holding it. The selection, all-words and Manage Addendums entries of
// the list popups are separate TMenuItem objects, one per popup, so they can be reached apart from
// the shared action.
void TSpellerConfirmDialog::CreateMenus() {
  auto item = [this](QAction* aAction) { return new TMenuItem(aAction, this); };

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
  // Relies on the grid from CreateControls, as layout() is null without it. The bar sits above the
  // grid's cells and takes no row of its own.
  layout()->setMenuBar(MainMenu);
  QMenu* addendums = MainMenu->addMenu("Addendums");
  addendums->addAction(ActionManageAddendums);
  QMenu* settings = MainMenu->addMenu("Settings");
  settings->addActions({ActionLayoutSwapWorkingMode, ActionAddendumsDir});
  QMenu* help = MainMenu->addMenu("Help");
  help->addActions({ActionHelpHelp, ActionHelpAbout});

  MainPopup = new QMenu(this);
  MainPopup->setObjectName("MainPopup");
  MainPopup->addActions({ActionInstancePrevious, ActionInstanceNext});
  MainPopup->addSeparator();
  MainPopup->addActions({ActionLayoutIncFontSize, ActionLayoutDecFontSize});
  MainPopup->addSeparator();
  MainPopup->addAction(ActionLayoutSwapWorkingMode);

  // The "Settings" submenu of both list popups.
  auto addSettings = [this](QMenu* aPopup) {
    QMenu* menu = aPopup->addMenu("Settings");
    menu->addActions({ActionLayoutIncFontSize, ActionLayoutDecFontSize});
    menu->addSeparator();
    menu->addAction(ActionLayoutSwapWorkingMode);
    menu->addSeparator();
    menu->addAction(ActionAddendumsDir);
  };

  // Both list popups: the two moves (with the mode's verb), the rules, the instance items, the
  // export, the settings and Manage Addendums, before which the addendum entries go.
  struct TListPopup {
    // These pointers own nothing: the popup and the items belong to the window, the submenus to
    // their popup. The struct can therefore be copied and dropped once the members are set.
    QMenu* Popup = nullptr;
    TMenuItem* Selection = nullptr;
    TMenuItem* All = nullptr;
    QMenu* Rules = nullptr;
    QMenu* Export = nullptr;
    TMenuItem* ManageAddendums = nullptr;
  };
  auto listPopup = [this, &item, &addSettings](
                       const char* aName, const char* aVerb, QAction* aSelection, QAction* aAll,
                       const QList<QAction*>& aRules, const QList<QAction*>& aExport) {
    TListPopup popup;
    popup.Popup = new QMenu(this);
    popup.Popup->setObjectName(aName);
    popup.Selection = item(aSelection);
    popup.All = item(aAll);
    popup.Popup->addActions({popup.Selection, popup.All});
    popup.Rules = popup.Popup->addMenu(aVerb);
    popup.Rules->addActions(aRules);
    popup.Popup->addSeparator();
    popup.Popup->addActions({ActionInstancePrevious, ActionInstanceNext});
    popup.Popup->addSeparator();
    popup.Export = popup.Popup->addMenu("Export");
    // aExport must hold three actions in the order Word, Excel, Copy: the third is set apart below
    // the separator, and a shorter list would be read past its end.
    popup.Export->addActions({aExport[0], aExport[1]});
    popup.Export->addSeparator();
    popup.Export->addAction(aExport[2]);
    addSettings(popup.Popup);
    popup.Popup->addSeparator();
    popup.ManageAddendums = item(ActionManageAddendums);
    popup.Popup->addAction(popup.ManageAddendums);
    return popup;
  };
  const TListPopup left =
      listPopup("WordListPopup", "Discard", ActionDiscardSelection, ActionDiscardAll,
                {ActionDiscardUpper, ActionDiscardUpperInSource, ActionDiscardAbbreviations},
                {ActionDiscardOpenMSWord, ActionDiscardOpenMSExcel, ActionDiscardCopy});
  WordListPopup = left.Popup;
  miWordListDiscardSelection = left.Selection;
  miWordListDiscardAll = left.All;
  miWordListDiscard = left.Rules;
  miWordListExport = left.Export;
  miWordListManageAddendums = left.ManageAddendums;
  const TListPopup right =
      listPopup("ExcludedPopup", "Accept", ActionAcceptSelection, ActionAcceptAll,
                {ActionAcceptUpper, ActionAcceptUpperInSource, ActionAcceptAbbreviations},
                {ActionAcceptOpenMSWord, ActionAcceptOpenMSExcel, ActionAcceptCopy});
  ExcludedPopup = right.Popup;
  miExcludedAcceptSelection = right.Selection;
  miExcludedAcceptAll = right.All;
  miExcludedAccept = right.Rules;
  miExcludedExport = right.Export;
  miExcludedManageAddendums = right.ManageAddendums;

  DiscardPopup = new QMenu(this);
  DiscardPopup->setObjectName("DiscardPopup");
  // The plain actions go in here, so the entries read "Selected Words" and "All Words", as the
  // actions are captioned.
  DiscardPopup->addActions({ActionDiscardSelection, ActionDiscardAll});
  DiscardPopup->addSeparator();
  DiscardPopup->addActions(
      {ActionDiscardUpper, ActionDiscardUpperInSource, ActionDiscardAbbreviations});

  AcceptPopup = new QMenu(this);
  AcceptPopup->setObjectName("AcceptPopup");
  AcceptPopup->addActions({ActionAcceptSelection, ActionAcceptAll});
  AcceptPopup->addSeparator();
  AcceptPopup->addActions(
      {ActionAcceptUpper, ActionAcceptUpperInSource, ActionAcceptAbbreviations});
  AcceptPopup->addSeparator();

  // Each popup opens on its control; the window's own on the rest of the window.
  auto popupOn = [this](QWidget* aControl, QWidget* aOrigin, QMenu* aPopup) {
    // Qt emits customContextMenuRequested only under this policy.
    aControl->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates, which is why aOrigin is
    // given apart from aControl; mapping through the list itself would shift the menu by the
    // list's frame. popup() returns at once and does not wait for a choice.
    connect(aControl, &QWidget::customContextMenuRequested, aPopup,
            [aOrigin, aPopup](const QPoint& aPos) { aPopup->popup(aOrigin->mapToGlobal(aPos)); });
  };
  popupOn(WordListView, WordListView->viewport(), WordListPopup);
  popupOn(ExcludedListBox, ExcludedListBox->viewport(), ExcludedPopup);
  // A child that does not handle the context menu request passes it up to its parent, so it ends
  // here. The two lists have a policy of their own and keep their popups.
  popupOn(this, this, MainPopup);
}

}  // namespace vettra
