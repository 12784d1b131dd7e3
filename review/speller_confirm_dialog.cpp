#include "review/speller_confirm_dialog.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>

#include "about/base_about_dialog.h"
#include "about/version_info.h"
#include "addendum/addendums_dir_dialog.h"
#include "addendum/manage_addendums_dialog.h"
#include "engine/addendum_files.h"
#include "gui/action_button.h"
#include "gui/desktop_open.h"
#include "gui/guarded.h"
#include "gui/qt_text.h"
#include "platform/message_boxes.h"
#include "platform/module.h"
#include "platform/text.h"
#include "review/instance_panel.h"
#include "review/menu_item.h"
#include "review/progress_dialog.h"
#include "review/review_commands.h"
#include "review/speller_confirm_options_frame.h"
#include "review/word_list_export.h"
#include "review/word_list_view.h"

namespace vettra {
namespace {

constexpr int kModalResultOk = 1;
constexpr int kModalResultCancel = 2;

// Whether no row or a single one is selected; read from the selection's ranges, since the idle
// update asks very often and a large selection holds many rows.
bool AtMostOneRowSelected(const QItemSelectionModel& aSelection) {
  const QItemSelection ranges = aSelection.selection();
  for (const QItemSelectionRange& range : ranges) {
    if (range.top() != range.bottom() || range.top() != ranges.first().top()) return false;
  }
  return true;
}

constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 14;
constexpr char kCategoryProperty[] = "category";

// The caption from the plug-in's version block, or the form's own when none can be read.
QString WindowCaption() {
  const TVersionStrings* version = ModuleVersionStrings();
  if (version == nullptr || version->FileDescription.empty())
    return QStringLiteral("Norlith Vettra Spell Checker");
  return ToQString(version->FileDescription);
}

}  // namespace

// The right-hand list: the entries' texts.
class TExcludedItemModel : public TListItemModelBase {
 public:
  TExcludedItemModel(const TSpellerConfirmModel& aModel, QObject* aParent)
      : TListItemModelBase(aParent), FModel(aModel) {}

  int rowCount(const QModelIndex& aParent) const override {
    return aParent.isValid() ? 0 : FModel.Excluded().Count();
  }
  int columnCount(const QModelIndex& aParent) const override { return aParent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (!aIndex.isValid() || aIndex.row() >= FModel.Excluded().Count()) return {};
    if (aRole == Qt::DisplayRole) return ToQString(FModel.Excluded().Text(aIndex.row()));
    return {};
  }

 private:
  const TSpellerConfirmModel& FModel;
};

int TSpellerConfirmDialog::Execute(QWidget* aOwner, TOptions& aOptions,
                                   const TSegmentDataList& aSegments, TUnknownWordList& aConfirmed,
                                   TUnknownWordList& aDiscarded,
                                   std::shared_ptr<IVtSpeller> aSpeller) {
  std::shared_ptr<IVtSpeller> speller = std::move(aSpeller);  // held for the whole review
  auto dialog = std::make_unique<TSpellerConfirmDialog>(aOwner);
  dialog->FModel.Prepare(aOptions, aSegments, aConfirmed, aDiscarded, speller);
  bool checked;
  {
    // Later check runs inside the window use the window's own progress bar.
    struct TFreeProgress {
      ~TFreeProgress() { TProgressDialog::FreeGlobal(); }
    } freeProgress;
    checked = dialog->FModel.RunSpellCheck(false);
  }
  if (!checked) return kModalResultCancel;
  int result = dialog->exec();
  if (result == kModalResultOk) {
    aOptions = dialog->FModel.Options();
    dialog->FModel.CollectResults();
  }
  return result;
}

TSpellerConfirmDialog::TSpellerConfirmDialog(QWidget* aOwner)
    : QDialog(aOwner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName("SpellerConfirmDialog");
  setWindowTitle("Norlith Vettra Spell Checker");
  setMinimumSize(540, 360);
  setSizeGripEnabled(false);
  CreateActions();
  CreateControls();
  CreateMenus();
  ConnectActions();
  FModel.SetView(this);
  FormCreate();
  // The idle update: before the event loop waits, and on every pass of a loop that does not
  // wait (processEvents), as an idle handler sees them.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { MainActionListUpdate(); });
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { MainActionListUpdate(); });
  }
}

TSpellerConfirmDialog::~TSpellerConfirmDialog() {
  // The commands go while the controls they watch are whole.
  delete FCommands;
  FCommands = nullptr;
  // The base destructor moves the focus away, and neither the application nor the event loop
  // must report to a dialog that is no longer one.
  disconnect(qApp, nullptr, this, nullptr);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    disconnect(dispatcher, nullptr, this, nullptr);
  FModel.SetView(nullptr);
}

void TSpellerConfirmDialog::CreateActions() {
  auto add = [this](QAction*& aAction, const char* aName, const char* aCategory,
                    const char* aCaption, QKeySequence aShortcut = {}) {
    aAction = new QAction(QString::fromUtf8(aCaption), this);
    aAction->setObjectName(aName);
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
  add(ActionDiscardOpenMSWord, "ActionDiscardOpenMSWord", "Discard", "Open in MS Word");
  add(ActionDiscardOpenMSExcel, "ActionDiscardOpenMSExcel", "Discard", "Open in MS Excel");
  add(ActionAcceptSelection, "ActionAcceptSelection", "Accept", "Selected Words");
  add(ActionAcceptAll, "ActionAcceptAll", "Accept", "All Words");
  add(ActionAcceptMenu, "ActionAcceptMenu", "Accept", "\u25BC");
  add(ActionAcceptUpper, "ActionAcceptUpper", "Accept", "UPPERCASE Words");
  add(ActionAcceptUpperInSource, "ActionAcceptUpperInSource", "Accept",
      "UPPERCASE Words also in Source");
  add(ActionAcceptAbbreviations, "ActionAcceptAbbreviations", "Accept", "Abbreviations");
  add(ActionAcceptCopy, "ActionAcceptCopy", "Accept", "Copy to Clipboard");
  add(ActionAcceptOpenMSWord, "ActionAcceptOpenMSWord", "Accept", "Open in MS Word");
  add(ActionAcceptOpenMSExcel, "ActionAcceptOpenMSExcel", "Accept", "Open in MS Excel");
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

QString TSpellerConfirmDialog::Category(const QAction* aAction) {
  return aAction->property(kCategoryProperty).toString();
}

void TSpellerConfirmDialog::CreateControls() {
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
  MainSplitter->setChildrenCollapsible(false);
  mainLayout->addWidget(MainSplitter);
  WordListPanel = new QWidget(MainSplitter);
  WordListPanel->setObjectName("WordListPanel");
  WordListPanel->installEventFilter(this);
  SegmentPanel = new TInstancePanel(MainSplitter);
  // Neither side of the splitter gets smaller than 120 pixels; the word lists take what the
  // window gains.
  WordListPanel->setMinimumHeight(120);
  SegmentPanel->setMinimumHeight(120);
  MainSplitter->addWidget(WordListPanel);
  MainSplitter->addWidget(SegmentPanel);
  MainSplitter->setStretchFactor(0, 1);
  MainSplitter->setStretchFactor(1, 0);
  MainSplitter->setSizes({320, 139});
  grid->addWidget(MainPanel, 0, 0);

  auto* rightFrame = new QFrame(this);
  rightFrame->setFrameShape(QFrame::Panel);
  rightFrame->setFrameShadow(QFrame::Raised);
  RightPanel = rightFrame;
  RightPanel->setObjectName("RightPanel");
  RightPanel->setFixedWidth(80);
  grid->addWidget(RightPanel, 0, 1);
  CloseButton = new QPushButton("OK", RightPanel);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setGeometry(8, 8, 65, 25);
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
  CancelButton = new QPushButton("Cancel", RightPanel);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(8, 40, 65, 25);
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });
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
  StatusPanel->setTextFormat(Qt::PlainText);
  MainStatusBar->addWidget(StatusPanel, 1);
  grid->addWidget(MainStatusBar, 1, 0, 1, 2);

  MainProgressBar = new QProgressBar(this);
  MainProgressBar->setObjectName("MainProgressBar");
  MainProgressBar->resize(150, 17);
  MainProgressBar->setTextVisible(false);
  MainProgressBar->hide();

  OptionsFrame = new TSpellerConfirmOptionsFrame(WordListPanel);
  OptionsFrame->setObjectName("OptionsFrame");
  OptionsFrame->setGeometry(5, 8, 584, 23);

  FExcludedModel = new TExcludedItemModel(FModel, this);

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
  ExcludedListBox->setModel(FExcludedModel);
  ExcludedListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ExcludedListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ExcludedListBox->setUniformItemSizes(true);
  ExcludedLabel->setBuddy(ExcludedListBox);

  // The arrow buttons show arrows, not their actions' captions.
  auto arrowButton = [this](const char* aName, QAction* aAction, const char* aArrow,
                            int aPixelSize) {
    auto* button = new QPushButton(WordListPanel);
    button->setObjectName(aName);
    button->setFocusPolicy(Qt::NoFocus);
    BindButtonToAction(button, aAction);
    if (aArrow != nullptr) {
      const QString arrow = QString::fromUtf8(aArrow);
      button->setText(arrow);
      connect(aAction, &QAction::changed, button, [button, arrow] { button->setText(arrow); });
    }
    QFont arrowFont("Arial");
    arrowFont.setPixelSize(aPixelSize);
    button->setFont(arrowFont);
    return button;
  };
  DiscardButton = arrowButton("DiscardButton", ActionDiscardSelection, "\u25BA", 19);
  DiscardMenuButton = arrowButton("DiscardMenuButton", ActionDiscardMenu, nullptr, 8);
  AcceptButton = arrowButton("AcceptButton", ActionAcceptSelection, "\u25C4", 19);
  AcceptMenuButton = arrowButton("AcceptMenuButton", ActionAcceptMenu, nullptr, 8);

  // Selections change what the move actions may do at once, not only at the next idle pass.
  connect(WordListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActionStates(); });
  connect(ExcludedListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActionStates(); });
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* aOld, QWidget* aNow) { FocusChanged(aOld, aNow); });
}

void TSpellerConfirmDialog::CreateMenus() {
  auto item = [this](QAction* aAction) { return new TMenuItem(aAction, this); };

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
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
    aControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(aControl, &QWidget::customContextMenuRequested, aPopup,
            [aOrigin, aPopup](const QPoint& aPos) { aPopup->popup(aOrigin->mapToGlobal(aPos)); });
  };
  popupOn(WordListView, WordListView->viewport(), WordListPopup);
  popupOn(ExcludedListBox, ExcludedListBox->viewport(), ExcludedPopup);
  popupOn(this, this, MainPopup);
}

void TSpellerConfirmDialog::ConnectActions() {
  auto on = [this](QAction* aAction, void (TSpellerConfirmDialog::*aHandler)()) {
    connect(aAction, &QAction::triggered, this,
            [this, aHandler] { Guarded(this, [this, aHandler] { (this->*aHandler)(); }); });
  };
  on(ActionDiscardSelection, &TSpellerConfirmDialog::ActionDiscardSelectionExecute);
  on(ActionAcceptSelection, &TSpellerConfirmDialog::ActionAcceptSelectionExecute);
  on(ActionInstancePrevious, &TSpellerConfirmDialog::ActionInstancePreviousExecute);
  on(ActionInstanceNext, &TSpellerConfirmDialog::ActionInstanceNextExecute);
  on(ActionLayoutIncFontSize, &TSpellerConfirmDialog::ActionLayoutIncFontSizeExecute);
  on(ActionLayoutDecFontSize, &TSpellerConfirmDialog::ActionLayoutDecFontSizeExecute);
  on(ActionLayoutSwapWorkingMode, &TSpellerConfirmDialog::ActionLayoutSwapWorkingModeExecute);
  on(ActionSpellerCheck, &TSpellerConfirmDialog::ActionSpellerCheckExecute);
  on(ActionManageAddendums, &TSpellerConfirmDialog::ActionManageAddendumsExecute);
  on(ActionAddendumsDir, &TSpellerConfirmDialog::ActionAddendumsDirExecute);
  on(ActionHelpHelp, &TSpellerConfirmDialog::ActionHelpHelpExecute);
  on(ActionHelpAbout, &TSpellerConfirmDialog::ActionHelpAboutExecute);
  // The export reports its own failures and never changes the lists.
  const std::tuple<QAction*, TExportList, TExportTarget> exports[] = {
      {ActionDiscardCopy, elLeft, etClipboard},    {ActionDiscardOpenMSWord, elLeft, etWord},
      {ActionDiscardOpenMSExcel, elLeft, etExcel}, {ActionAcceptCopy, elRight, etClipboard},
      {ActionAcceptOpenMSWord, elRight, etWord},   {ActionAcceptOpenMSExcel, elRight, etExcel}};
  for (const auto& [action, list, target] : exports) {
    connect(action, &QAction::triggered, this,
            [this, list, target] { ExportWordList(*this, FModel, list, target); });
  }
  TReviewCommands::TControls controls;
  controls.Window = this;
  controls.WordListPanel = WordListPanel;
  controls.WordListView = WordListView;
  controls.ExcludedListBox = ExcludedListBox;
  controls.DiscardButton = DiscardButton;
  controls.AcceptButton = AcceptButton;
  controls.DiscardPopup = DiscardPopup;
  controls.AcceptPopup = AcceptPopup;
  controls.WordListPopup = WordListPopup;
  controls.ExcludedPopup = ExcludedPopup;
  controls.miWordListManageAddendums = miWordListManageAddendums;
  controls.miExcludedManageAddendums = miExcludedManageAddendums;
  controls.ActionDiscardSelection = ActionDiscardSelection;
  controls.ActionDiscardAll = ActionDiscardAll;
  controls.ActionAcceptSelection = ActionAcceptSelection;
  controls.ActionAcceptAll = ActionAcceptAll;
  controls.ActionDiscardOpenMSWord = ActionDiscardOpenMSWord;
  controls.ActionDiscardOpenMSExcel = ActionDiscardOpenMSExcel;
  controls.ActionDiscardCopy = ActionDiscardCopy;
  controls.ActionAcceptOpenMSWord = ActionAcceptOpenMSWord;
  controls.ActionAcceptOpenMSExcel = ActionAcceptOpenMSExcel;
  controls.ActionAcceptCopy = ActionAcceptCopy;
  controls.ActiveList = [this] { return FActiveList; };
  FCommands = new TReviewCommands(FModel, controls);
  auto command = [this](QAction* aAction, void (TReviewCommands::*aHandler)()) {
    const auto handler = std::mem_fn(aHandler);
    connect(aAction, &QAction::triggered, this,
            [this, handler] { Guarded(this, [this, &handler] { handler(*FCommands); }); });
  };
  command(ActionDiscardAll, &TReviewCommands::ActionDiscardAllExecute);
  command(ActionDiscardUpper, &TReviewCommands::ActionDiscardUpperExecute);
  command(ActionDiscardUpperInSource, &TReviewCommands::ActionDiscardUpperInSourceExecute);
  command(ActionDiscardAbbreviations, &TReviewCommands::ActionDiscardAbbreviationsExecute);
  command(ActionAcceptAll, &TReviewCommands::ActionAcceptAllExecute);
  command(ActionAcceptUpper, &TReviewCommands::ActionAcceptUpperExecute);
  command(ActionAcceptUpperInSource, &TReviewCommands::ActionAcceptUpperInSourceExecute);
  command(ActionAcceptAbbreviations, &TReviewCommands::ActionAcceptAbbreviationsExecute);
  command(ActionDiscardMenu, &TReviewCommands::ActionDiscardMenuExecute);
  command(ActionAcceptMenu, &TReviewCommands::ActionAcceptMenuExecute);
  // The focused row's counter and sample follow the instance selector.
  WordListView->SetInstancePosition([this] { return SegmentPanel->CurrentSegmentEdit->value(); });
  OptionsFrame->SetOnApply(
      [this](TSpellerConfirmOptionsFrame*) { Guarded(this, [this] { OptionsFrameApply(); }); });
}

void TSpellerConfirmDialog::FormCreate() {
  // The desktop's own UI font.
  QFont uiFont = font();
  uiFont.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  setFont(uiFont);
  ApplyFontSize(9);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect desktop = screen->virtualGeometry();
    resize(std::max(540, desktop.width() * 8 / 10), std::max(360, desktop.height() * 8 / 10));
    FBitsPerPixel = screen->depth();
  } else {
    resize(675, 483);
  }
  setWindowTitle(WindowCaption());
  ActionInstancePrevious->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  ActionInstanceNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  UpdateModeLabel();
  UpdateModeMenus();
  UpdateActionStates();
}

void TSpellerConfirmDialog::reject() {
  done(kModalResultCancel);
}

void TSpellerConfirmDialog::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  FormActivate();
}

bool TSpellerConfirmDialog::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == WordListPanel && aEvent->type() == QEvent::Resize) LayoutWordListPanel();
  return QDialog::eventFilter(aWatched, aEvent);
}

void TSpellerConfirmDialog::RunChildDialog(const std::function<void()>& aShow) {
  aShow();
  // The window is the active one again; not every environment makes it so (no window manager,
  // the offscreen platform), so the window asks for it and does what activation does itself.
  activateWindow();
  FormActivate();
}

void TSpellerConfirmDialog::FormActivate() {
  ApplyFontSize(10);
  // First rows selected; the focus goes to the word list, or to the right-hand list when the
  // word list is empty.
  QItemSelectionModel* left = WordListView->selectionModel();
  QItemSelectionModel* right = ExcludedListBox->selectionModel();
  if (FWordListModel->rowCount(QModelIndex()) > 0) {
    left->setCurrentIndex(FWordListModel->index(0, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    WordListView->setFocus();
  }
  right->clearSelection();
  if (FExcludedModel->rowCount(QModelIndex()) > 0) {
    right->select(FExcludedModel->index(0, 0), QItemSelectionModel::Select);
    // The window's focus control, which is set before the window is active.
    if (focusWidget() != WordListView) ExcludedListBox->setFocus();
  } else {
    WordListView->setFocus();
  }
}

void TSpellerConfirmDialog::ApplyFontSize(int aSize) {
  FFontSize = aSize;
  QFont f = font();
  f.setPointSize(aSize);
  setFont(f);
  OptionsFrame->SetFontSize(aSize);
  Label1->adjustSize();
  LayoutWordListPanel();
  SegmentPanel->ApplyFont(f);
  LayoutRightPanel();
  // The status line stays readable at every size.
  MainStatusBar->setFixedHeight(std::max(19, QFontMetrics(f).height() + 4));
}

void TSpellerConfirmDialog::LayoutRightPanel() {
  // The buttons keep their designed size unless their captions need more at a larger font.
  const QFontMetrics metrics(font());
  const std::array<QPushButton*, 4> buttons = {CloseButton, CancelButton, HelpButton, AboutButton};
  int width = 65;
  for (QPushButton* button : buttons)
    width = std::max(width, metrics.horizontalAdvance(button->text()) + 16);
  const int height = std::max(25, metrics.height() + 10);
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
    buttons[i]->setGeometry(8, 8 + i * (height + 6) + (i > 0 ? 1 : 0), width, height);
  RightPanel->setFixedWidth(width + 15);
}

void TSpellerConfirmDialog::LayoutWordListPanel() {
  const int w = WordListPanel->width();
  const int h = WordListPanel->height();
  if (!OptionsFrame->Expanded()) {
    OptionsFrame->setGeometry(5, 8, std::max(0, w - 11), OptionsFrame->height());
  }
  const int labelTop = OptionsFrame->y() + OptionsFrame->height() + 8;
  Label1->move(8, labelTop);
  const int listTop = labelTop + Label1->height() + 3;
  const int listHeight = std::max(0, h - listTop - 6);
  // The word list stretches; the buttons and the right-hand list keep to the right edge.
  WordListView->setGeometry(5, listTop, std::max(0, w - 197 - 5), listHeight);
  DiscardButton->setGeometry(w - 191, listTop, 25, 25);
  DiscardMenuButton->setGeometry(w - 167, listTop, 17, 25);
  AcceptButton->setGeometry(w - 191, listTop + 32, 25, 25);
  AcceptMenuButton->setGeometry(w - 167, listTop + 32, 17, 25);
  ExcludedListBox->setGeometry(w - 147, listTop, 140, listHeight);
  ExcludedLabel->move(w - 147, labelTop);
  UpdateModeLabel();
  OptionsFrame->raise();
}

void TSpellerConfirmDialog::UpdateModeLabel() {
  const bool accept = FModel.WorkingMode() == wmAccept;
  ExcludedLabel->setText(accept ? "Real &Misspellings" : "&False Alarms");
  ExcludedLabel->adjustSize();
  if (ExcludedLabel->width() > ExcludedListBox->width()) {
    ExcludedLabel->setText(accept ? "&Misspellings" : "&False Al.");
    ExcludedLabel->adjustSize();
  }
}

void TSpellerConfirmDialog::UpdateModeMenus() {
  const bool accept = FModel.WorkingMode() == wmAccept;
  const QString right = accept ? "Confirm" : "Discard";
  const QString left = accept ? "Unconfirm" : "Accept";
  for (TMenuItem* item : {miWordListDiscardSelection, miWordListDiscardAll})
    item->SetCaption(right + ' ' + item->Action()->text());
  miWordListDiscard->setTitle(right);
  for (TMenuItem* item : {miExcludedAcceptSelection, miExcludedAcceptAll})
    item->SetCaption(left + ' ' + item->Action()->text());
  miExcludedAccept->setTitle(left);
  // The rules that move words right exist only in False Alarms mode.
  for (QAction* action : {ActionDiscardUpper, ActionDiscardUpperInSource,
                          ActionDiscardAbbreviations, miWordListDiscard->menuAction()}) {
    action->setVisible(!accept);
  }
}

void TSpellerConfirmDialog::MainActionListUpdate() {
  // Like an idle handler: only while the window is shown and its lists are not being rebuilt.
  if (!isVisible() || FUpdateDepth > 0) return;
  Guarded(this, [this] {
    // An expanded options frame left without Apply collapses and forgets its edits.
    QWidget* focused = focusWidget();
    if (OptionsFrame->Expanded() && focused != nullptr && focused != OptionsFrame &&
        !OptionsFrame->isAncestorOf(focused)) {
      OptionsFrame->Undo();
      OptionsFrame->SetExpanded(false);
    }
    // With a single selection the focused row is the selected one.
    QItemSelectionModel* left = WordListView->selectionModel();
    const QModelIndex current = left->currentIndex();
    if (FWordListModel->rowCount(QModelIndex()) > 0 && current.isValid() &&
        AtMostOneRowSelected(*left) && !left->isRowSelected(current.row(), QModelIndex())) {
      left->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const int clientWidth = WordListView->viewport()->width();
    if (clientWidth != FListClientWidth) {
      FListClientWidth = clientWidth;
      FDoListResize = true;
    }
    // A divider dragged or double-clicked asks for a refit too.
    if (WordListView->FDoListResize) {
      WordListView->FDoListResize = false;
      FDoListResize = true;
    }
    if (FDoListResize) {
      FDoListResize = false;
      RefitColumns();
    }
    UpdateActionStates();
    RefreshInstance();
  });
}

void TSpellerConfirmDialog::UpdateActionStates() {
  const bool leftRows = FWordListModel->rowCount(QModelIndex()) > 0;
  const bool rightEntries = FModel.Excluded().Count() > 0;
  ActionDiscardSelection->setEnabled(WordListView->selectionModel()->hasSelection());
  for (QAction* action : {ActionDiscardMenu, ActionDiscardAll, ActionDiscardUpper,
                          ActionDiscardUpperInSource, ActionDiscardAbbreviations}) {
    action->setEnabled(leftRows);
  }
  for (QAction* action : {ActionDiscardCopy, ActionDiscardOpenMSWord, ActionDiscardOpenMSExcel})
    action->setEnabled(FModel.UnknownWords().Count() > 0);
  ActionAcceptSelection->setEnabled(ExcludedListBox->selectionModel()->hasSelection());
  for (QAction* action : {ActionAcceptAll, ActionAcceptMenu, ActionAcceptUpper,
                          ActionAcceptUpperInSource, ActionAcceptAbbreviations, ActionAcceptCopy,
                          ActionAcceptOpenMSWord, ActionAcceptOpenMSExcel}) {
    action->setEnabled(rightEntries);
  }
  ActionLayoutIncFontSize->setEnabled(FFontSize < kMaxFontSize);
  ActionLayoutDecFontSize->setEnabled(FFontSize > kMinFontSize);
  miWordListDiscard->menuAction()->setEnabled(ActionDiscardMenu->isEnabled());
  miWordListExport->menuAction()->setEnabled(ActionDiscardCopy->isEnabled());
  miExcludedAccept->menuAction()->setEnabled(ActionAcceptMenu->isEnabled());
  miExcludedExport->menuAction()->setEnabled(ActionAcceptCopy->isEnabled());
}

void TSpellerConfirmDialog::RefreshInstance() {
  const TUnknownWord* word = nullptr;
  std::u16string text;
  if (FActiveList == WordListView) {
    const QModelIndex current = WordListView->selectionModel()->currentIndex();
    if (current.isValid() && current.row() < FModel.UnknownWords().Count()) {
      word = FModel.UnknownWords()[current.row()];
      text = word->Text();
    }
  } else if (FActiveList == ExcludedListBox) {
    const QModelIndex current = ExcludedListBox->selectionModel()->currentIndex();
    if (current.isValid() && current.row() < FModel.Excluded().Count()) {
      word = FModel.Excluded().Word(current.row());
      text = FModel.Excluded().Text(current.row());
    }
  }
  // The focused row shows the instance number (in its Instances cell).
  if (SegmentPanel->Refresh(word, std::move(text)) && WordListView->hasFocus())
    WordListView->viewport()->update();
}

void TSpellerConfirmDialog::WordListViewEnter() {
  FActiveList = WordListView;
}

void TSpellerConfirmDialog::ExcludedListBoxEnter() {
  FActiveList = ExcludedListBox;
}

void TSpellerConfirmDialog::FocusChanged(QWidget* /*aOld*/, QWidget* aNow) {
  if (aNow == WordListView) WordListViewEnter();
  if (aNow == ExcludedListBox) ExcludedListBoxEnter();
}

void TSpellerConfirmDialog::ActionInstancePreviousExecute() {
  SegmentPanel->ActionInstancePreviousExecute();
}

void TSpellerConfirmDialog::ActionInstanceNextExecute() {
  SegmentPanel->ActionInstanceNextExecute();
}

void TSpellerConfirmDialog::ActionLayoutIncFontSizeExecute() {
  ApplyFontSize(FFontSize + 1);
}

void TSpellerConfirmDialog::ActionLayoutDecFontSizeExecute() {
  ApplyFontSize(FFontSize - 1);
}

void TSpellerConfirmDialog::ActionLayoutSwapWorkingModeExecute() {
  const char* message =
      FModel.ToggleWorkingMode() == wmDiscard
          ? "You are now in False Alarms mode.\nPlease move to the False Alarms list box all "
            "words that are not spelling errors."
          : "You are now in Real Misspellings mode.\nPlease move to the Real Misspellings list "
            "box all words that are spelling errors.";
  platform::ShowMessage(platform::MessageKind::Information, platform::Utf8ToUtf16(kMessageTitle),
                        platform::Utf8ToUtf16(message));
}

void TSpellerConfirmDialog::ActionSpellerCheckExecute() {
  FModel.RunSpellCheck(true);
}

void TSpellerConfirmDialog::OptionsFrameApply() {
  TOptions options = FModel.Options();
  options.Speller = OptionsFrame->Options();
  FModel.SetOptions(options);
  FModel.RunSpellCheck(true);
  WordListView->setFocus();
}

void TSpellerConfirmDialog::ActionManageAddendumsExecute() {
  TNxAddendumFilesList* addendums = FModel.Options().Addendums;
  if (addendums == nullptr) return;
  // The changes take effect at the next check, whose speller reloads its special words.
  RunChildDialog([this, addendums] {
    TManageAddendumsDialog dialog(this);
    dialog.ShowModal(*addendums);
  });
  addendums->Refresh();
}

void TSpellerConfirmDialog::ActionAddendumsDirExecute() {
  TNxAddendumFilesList* addendums = FModel.Options().Addendums;
  if (addendums == nullptr) return;
  RunChildDialog([this, addendums] {
    TAddendumsDirDialog dialog(this);
    dialog.AddendumsDir = addendums->BaseDir();
    if (dialog.ShowModal() == kModalResultOk) addendums->SetBaseDir(dialog.AddendumsDir);
  });
}

void TSpellerConfirmDialog::ActionHelpHelpExecute() {
  const std::filesystem::path page = platform::OwnModuleDir() / kHelpFileName;
  std::error_code error;
  const bool opened = std::filesystem::is_regular_file(page, error) &&
                      OpenWithDesktop(QUrl::fromLocalFile(ToQString(page.u16string())));
  if (!opened) {
    platform::ShowMessage(platform::MessageKind::Error, ToU16(windowTitle()),
                          u"The help page " + page.u16string() + u" could not be opened.");
  }
}

void TSpellerConfirmDialog::ActionHelpAboutExecute() {
  RunChildDialog([this] { TBaseAboutDialog::Execute(this); });
}

void TSpellerConfirmDialog::ActionDiscardSelectionExecute() {
  FCommands->ActionDiscardSelectionExecute();
}

void TSpellerConfirmDialog::ActionAcceptSelectionExecute() {
  FCommands->ActionAcceptSelectionExecute();
}

// --- IReviewView ------------------------------------------------------------------------------

IReviewProgress* TSpellerConfirmDialog::ProgressWindow() {
  return TProgressDialog::Global();
}

void TSpellerConfirmDialog::BeginUpdate() {
  if (FUpdateDepth++ > 0) return;
  FSelectRequest = TSelectRequest::None;
  FKeepLeft.clear();
  FKeepRight.clear();
  FKeepCurrentLeft.clear();
  for (const QModelIndex& index : WordListView->selectionModel()->selectedRows()) {
    FKeepLeft.push_back(ToU16(index.data().toString()));
  }
  QModelIndex current = WordListView->selectionModel()->currentIndex();
  if (current.isValid()) FKeepCurrentLeft = ToU16(current.siblingAtColumn(0).data().toString());
  for (const QModelIndex& index : ExcludedListBox->selectionModel()->selectedRows()) {
    FKeepRight.push_back(ToU16(index.data().toString()));
  }
  WordListView->setUpdatesEnabled(false);
  ExcludedListBox->setUpdatesEnabled(false);
}

void TSpellerConfirmDialog::EndUpdate() {
  if (--FUpdateDepth > 0) return;
  FUpdateDepth = 0;
  const bool reset = FResetting[lsLeft] || FResetting[lsRight];
  if (FResetting[lsLeft]) FWordListModel->After(lcReset);
  if (FResetting[lsRight]) FExcludedModel->After(lcReset);
  FResetting[lsLeft] = FResetting[lsRight] = false;

  switch (FSelectRequest) {
    case TSelectRequest::FirstItems:
      ApplySelectFirst(false);
      break;
    case TSelectRequest::FirstAfterSwap:
      ApplySelectFirst(true);
      break;
    case TSelectRequest::Cleared:
    case TSelectRequest::None:
      if (reset || FSelectRequest == TSelectRequest::Cleared) {
        // Selections follow their words across the reset.
        QItemSelectionModel* left = WordListView->selectionModel();
        QItemSelectionModel* right = ExcludedListBox->selectionModel();
        left->clearSelection();
        right->clearSelection();
        const TUnknownWordSortedList& words = FModel.UnknownWords();
        if (!FKeepCurrentLeft.empty()) {
          int32_t row = words.IndexOfText(FKeepCurrentLeft);
          if (row >= 0)
            left->setCurrentIndex(FWordListModel->index(row, 0), QItemSelectionModel::NoUpdate);
        }
        // One selection of ranges each: row by row would take quadratic time.
        std::vector<int32_t> rows;
        for (const std::u16string& text : FKeepLeft) {
          int32_t row = words.IndexOfText(text);
          if (row >= 0) rows.push_back(row);
        }
        SelectRows(*left, rows);
        rows.clear();
        for (const std::u16string& text : FKeepRight) {
          int32_t row = FModel.Excluded().FindExact(text);
          if (row >= 0) rows.push_back(row);
        }
        SelectRows(*right, rows);
      }
      break;
  }
  FSelectRequest = TSelectRequest::None;
  FKeepLeft.clear();
  FKeepRight.clear();
  FKeepCurrentLeft.clear();
  WordListView->setUpdatesEnabled(true);
  ExcludedListBox->setUpdatesEnabled(true);
  UpdateActionStates();
}

void TSpellerConfirmDialog::ListAboutToChange(TListSide aSide, TListChange aChange,
                                              int32_t aIndex) {
  // Words may be freed and others made at the same addresses.
  SegmentPanel->Invalidate();
  TListItemModelBase* model = aSide == lsLeft ? static_cast<TListItemModelBase*>(FWordListModel)
                                              : static_cast<TListItemModelBase*>(FExcludedModel);
  if (FUpdateDepth > 0) {
    if (!FResetting[aSide]) {
      FResetting[aSide] = true;
      model->Before(lcReset, -1);
    }
    return;
  }
  model->Before(aChange, aIndex);
}

void TSpellerConfirmDialog::ListChanged(TListSide aSide, TListChange aChange, int32_t /*aIndex*/) {
  if (FUpdateDepth > 0) return;
  TListItemModelBase* model = aSide == lsLeft ? static_cast<TListItemModelBase*>(FWordListModel)
                                              : static_cast<TListItemModelBase*>(FExcludedModel);
  model->After(aChange);
}

void TSpellerConfirmDialog::SelectExcluded(int32_t aIndex) {
  if (FUpdateDepth > 0) {
    FKeepRight.push_back(FModel.Excluded().Text(aIndex));
    return;
  }
  SelectRightRow(aIndex);
}

void TSpellerConfirmDialog::SelectRightRow(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FExcludedModel->rowCount(QModelIndex())) return;
  ExcludedListBox->selectionModel()->select(FExcludedModel->index(aIndex, 0),
                                            QItemSelectionModel::Select);
}

void TSpellerConfirmDialog::SelectFirstItems() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::FirstItems;
    return;
  }
  ApplySelectFirst(false);
}

void TSpellerConfirmDialog::ClearSelections() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::Cleared;
    return;
  }
  WordListView->selectionModel()->clearSelection();
  ExcludedListBox->selectionModel()->clearSelection();
}

void TSpellerConfirmDialog::SelectFirstAfterSwap() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::FirstAfterSwap;
    return;
  }
  ApplySelectFirst(true);
}

void TSpellerConfirmDialog::ApplySelectFirst(bool aAfterSwap) {
  QItemSelectionModel* left = WordListView->selectionModel();
  QItemSelectionModel* right = ExcludedListBox->selectionModel();
  left->clearSelection();
  if (FWordListModel->rowCount(QModelIndex()) > 0) {
    QModelIndex first = FWordListModel->index(0, 0);
    left->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (aAfterSwap) WordListView->scrollTo(first);
  }
  right->clearSelection();
  if (FExcludedModel->rowCount(QModelIndex()) > 0) {
    QModelIndex first = FExcludedModel->index(0, 0);
    if (aAfterSwap) {
      right->setCurrentIndex(first, QItemSelectionModel::Select);
    } else {
      right->select(first, QItemSelectionModel::Select);
    }
  }
}

void TSpellerConfirmDialog::RefitColumns() {
  WordListView->RefitColumns();
}

void TSpellerConfirmDialog::ShowProgressBar(int32_t aMax) {
  QRect bar = MainStatusBar->geometry();
  MainProgressBar->setGeometry(bar.left() + 1, bar.top() + 2, bar.width() * 2 / 3,
                               bar.height() - 2);
  // A range of 0 to 0 would make the bar a busy indicator.
  MainProgressBar->setRange(0, std::max(1, aMax));
  MainProgressBar->setValue(0);
  MainProgressBar->show();
  MainProgressBar->raise();
}

void TSpellerConfirmDialog::SetProgressPosition(int32_t aPosition) {
  MainProgressBar->setValue(aPosition);
}

void TSpellerConfirmDialog::HideProgressBar() {
  MainProgressBar->hide();
}

void TSpellerConfirmDialog::StatusLineChanged(const std::u16string& aText) {
  StatusPanel->setText(ToQString(aText));
}

void TSpellerConfirmDialog::WorkingModeChanged() {
  UpdateModeLabel();
  UpdateModeMenus();
}

void TSpellerConfirmDialog::SpellerOptionsChanged(TVtSpellerOptions aOptions) {
  OptionsFrame->SetOptions(aOptions);
}

}  // namespace vettra
