/*
 * Shows the exclusion options as one summary line that expands into a panel of check boxes. Two
 * states live side by side: FOptions, the set in force, and the ticks, which may differ from it
 * while the user edits. SetOptions and Undo write the set to the ticks; Apply reads the ticks back
 * into the set, collapses the frame and calls FOnApply. FrameActionListUpdate derives captions and
 * enabled states after each change. SetFontSize must run before the first expansion, because it
 * computes the expanded size that SetExpanded uses.
 */
#include "review/speller_confirm_options_frame.h"

#include <algorithm>
#include <iterator>

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringList>

#include "gui/action_button.h"
#include "gui/qt_text.h"
#include "model/exclusion_options.h"

namespace vettra {

TSpellerConfirmOptionsFrame::TSpellerConfirmOptionsFrame(QWidget* aOwner) : QFrame(aOwner) {
  setObjectName("SpellerConfirmOptionsFrame");
  setFrameShape(QFrame::NoFrame);
  // Expanded, the frame lies over the lists below it.
  setAutoFillBackground(true);
  resize(304, 190);

  ActionSettings = new QAction("Settings \u25BC", this);
  ActionSettings->setObjectName("ActionSettings");
  ActionApply = new QAction("&Apply", this);
  ActionApply->setObjectName("ActionApply");
  ActionSetDefaults = new QAction("&Defaults", this);
  ActionSetDefaults->setObjectName("ActionSetDefaults");
  connect(ActionSettings, &QAction::triggered, this, [this] { ActionSettingsExecute(); });
  connect(ActionApply, &QAction::triggered, this, [this] { ActionApplyExecute(); });
  connect(ActionSetDefaults, &QAction::triggered, this, [this] { ActionSetDefaultsExecute(); });

  TopPanel = new QWidget(this);
  TopPanel->setObjectName("TopPanel");
  TopPanel->setGeometry(0, 0, 304, 23);
  SettingsBevel = new QFrame(TopPanel);
  SettingsBevel->setObjectName("SettingsBevel");
  SettingsBevel->setFrameShape(QFrame::Box);
  SettingsBevel->setFrameShadow(QFrame::Sunken);
  SettingsBevel->setGeometry(80, 3, 225, 15);
  ExpandButton = new QPushButton(TopPanel);
  ExpandButton->setObjectName("ExpandButton");
  ExpandButton->setGeometry(0, 0, 74, 21);
  ExpandButton->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  BindButtonToAction(ExpandButton, ActionSettings);
  SettingsLabel = new QLabel(TopPanel);
  SettingsLabel->setObjectName("SettingsLabel");
  // Shown literally: an ampersand in the summary is no accelerator.
  SettingsLabel->setTextFormat(Qt::PlainText);
  SettingsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SettingsLabel->setIndent(3);
  SettingsLabel->move(80, 3);

  MainPanel = new QFrame(this);
  MainPanel->setObjectName("MainPanel");
  MainPanel->setFrameShape(QFrame::Panel);
  MainPanel->setFrameShadow(QFrame::Sunken);
  MainPanel->setGeometry(0, 23, 304, 167);
  ExcludeGroupBox = new QGroupBox("Exclude", MainPanel);
  ExcludeGroupBox->setObjectName("ExcludeGroupBox");
  ExcludeGroupBox->setGeometry(8, 8, 289, 121);
  // Entry i is the check box of option i, so CheckBox1 stands for option 0. The casts below rely
  // on the option values running from 0 in the order of kExclusionOptions.
  QCheckBox** const boxes[] = {&CheckBox1, &CheckBox2,  &CheckBox3,  &CheckBox4,
                               &CheckBox5, &CheckBox6,  &CheckBox7,  &CheckBox8,
                               &CheckBox9, &CheckBox10, &CheckBox11, &CheckBox12};
  static_assert(std::size(boxes) == kExclusionOptions.size(), "one check box per option");
  for (int i = 0; i < kVtSpellerOptionCount; ++i) {
    auto* box = new QCheckBox(Utf8ToQString(kExclusionOptions[i].Caption), ExcludeGroupBox);
    box->setObjectName(QString("CheckBox%1").arg(i + 1));
    // The toggled handlers are connected only after this loop, because FrameActionListUpdate reads
    // all of FChecks and must not run while it is half filled.
    box->setChecked(kDefaultSpellerOptions.Contains(static_cast<TVtSpellerOption>(i)));
    *boxes[i] = box;
    FChecks[static_cast<std::size_t>(i)] = box;
  }
  ApplyButton = new QPushButton(MainPanel);
  ApplyButton->setObjectName("ApplyButton");
  ApplyButton->setGeometry(8, 136, 74, 25);
  BindButtonToAction(ApplyButton, ActionApply);
  DefaultsButton = new QPushButton(MainPanel);
  DefaultsButton->setObjectName("DefaultsButton");
  DefaultsButton->setGeometry(88, 136, 74, 25);
  BindButtonToAction(DefaultsButton, ActionSetDefaults);

  // CheckBox5 goes with CheckBox4, also when a set ticks CheckBox4.
  connect(CheckBox4, &QCheckBox::toggled, CheckBox5,
          [this](bool on) { CheckBox5->setChecked(on); });
  // Connected after the CheckBox4 handler, so CheckBox5 has already followed when the update for
  // CheckBox4 runs.
  for (QCheckBox* box : FChecks) {
    connect(box, &QCheckBox::toggled, this, [this] { FrameActionListUpdate(); });
  }

  // Set before SetFontSize, which sizes the button by this text.
  ActionSettings->setText(kCollapsedCaption);
  // Disabled while collapsed, so its boxes and buttons cannot take the focus by Tab although they
  // are out of sight.
  MainPanel->setEnabled(false);
  SetFontSize(font().pointSize());
  FrameActionListUpdate();
}

TSpellerConfirmOptionsFrame::~TSpellerConfirmOptionsFrame() = default;

// Expanding saves the current size and collapsing restores it, so a frame opened at 584 by 23
// returns to that. Expanding twice in a row would save the expanded size as the collapsed one.
void TSpellerConfirmOptionsFrame::SetExpanded(bool Value) {
  FExpanded = Value;
  if (Value) {
    MainPanel->setEnabled(true);
    FWidth = width();
    FHeight = height();
    ActionSettings->setText(kExpandedCaption);
    resize(width(), FExpHeight);
    resize(FExpWidth, height());
    raise();  // over the controls below it
  } else {
    MainPanel->setEnabled(false);
    ActionSettings->setText(kCollapsedCaption);
    resize(width(), FHeight);
    resize(FWidth, height());
  }
  FitToWidth();  // a hidden frame gets no resize event
  FrameActionListUpdate();
}

// A set equal to the one in force returns early and leaves unsaved ticks alone. FOnApply is not
// called from here, so setting options from code does not report back.
void TSpellerConfirmOptionsFrame::SetOptions(TVtSpellerOptions Value) {
  // The first set given is shown whatever it is: the designed ticks are not the empty set in
  // force at creation, so an empty first set must untick them.
  if (FOptionsGiven && Value == FOptions) return;
  FOptionsGiven = true;
  FOptions = Value;
  ChecksFromSet(FOptions);
  FrameActionListUpdate();
}

void TSpellerConfirmOptionsFrame::Undo() {
  ChecksFromSet(FOptions);
  FrameActionListUpdate();
}

// The index order matters: changing CheckBox4 at i = 3 makes CheckBox5 follow, then i = 4 gives
// CheckBox5 the set's own value, so the ticks end equal to the set.
void TSpellerConfirmOptionsFrame::ChecksFromSet(TVtSpellerOptions aOptions) {
  for (int i = 0; i < kVtSpellerOptionCount; ++i) {
    FChecks[static_cast<std::size_t>(i)]->setChecked(
        aOptions.Contains(static_cast<TVtSpellerOption>(i)));
  }
}

// A disabled CheckBox5 still counts by its tick, so ticking CheckBox4 puts both options in the
// set.
TVtSpellerOptions TSpellerConfirmOptionsFrame::SetFromChecks() const {
  TVtSpellerOptions options;
  for (int i = 0; i < kVtSpellerOptionCount; ++i) {
    if (FChecks[static_cast<std::size_t>(i)]->isChecked()) {
      options.Include(static_cast<TVtSpellerOption>(i));
    }
  }
  return options;
}

void TSpellerConfirmOptionsFrame::ActionSettingsExecute() {
  SetExpanded(!FExpanded);
}

// The set is stored first so that collapsing shows the new summary, and the callback comes last so
// that it finds both done. It is called even when the set did not change.
void TSpellerConfirmOptionsFrame::ActionApplyExecute() {
  SetOptions(SetFromChecks());
  SetExpanded(false);
  if (FOnApply) FOnApply(this);
}

// Changes the ticks only; FOptions stays until Apply. Ticks equal to the defaults disable this
// action, so the focus moves to the first box instead of staying on a disabled button.
void TSpellerConfirmOptionsFrame::ActionSetDefaultsExecute() {
  ChecksFromSet(kDefaultSpellerOptions);
  CheckBox1->setFocus();
  FrameActionListUpdate();
}

// With both uppercase options set, only the broader one is named. An empty set gives the prefix
// with nothing after it.
QString TSpellerConfirmOptionsFrame::SummaryText(TVtSpellerOptions aOptions) {
  QStringList names;
  for (int i = 0; i < kVtSpellerOptionCount; ++i) {
    auto option = static_cast<TVtSpellerOption>(i);
    if (!aOptions.Contains(option)) continue;
    // Implied by excluding every UPPERCASE word.
    if (option == CVtsoExcludeUppercaseWordsInSource &&
        aOptions.Contains(CVtsoExcludeUppercaseWords)) {
      continue;
    }
    names << Utf8ToQString(kExclusionOptions[i].ShortName);
  }
  return "Currently Excluding: " + names.join(", ");
}

void TSpellerConfirmOptionsFrame::FrameActionListUpdate() {
  SettingsLabel->setText(FExpanded ? QString("Editing...") : SummaryText(FOptions));
  CheckBox5->setEnabled(!CheckBox4->isChecked());
  ActionSetDefaults->setEnabled(SetFromChecks() != kDefaultSpellerOptions);
}

// The argument is not used: sizes come from the label's current font, which must be set
// beforehand. With a caption 60 wide and a font 15 high, the button becomes 84 by 23, the header
// 24 high, and the label starts at 84 + 16 = 100. The frame is left at header height.
void TSpellerConfirmOptionsFrame::SetFontSize(int32_t /*aSize*/) {
  QFontMetrics metrics(SettingsLabel->font());
  const int w = metrics.horizontalAdvance(ActionSettings->text());
  const int h = metrics.height();

  ExpandButton->resize(w + 24, h + 8);
  TopPanel->resize(TopPanel->width(), ExpandButton->height() + 1);
  const int labelLeft = ExpandButton->x() + ExpandButton->width() + 16;
  SettingsLabel->setGeometry(labelLeft, SettingsLabel->y(), TopPanel->width() - labelLeft - 4,
                             ExpandButton->height());
  resize(width(), TopPanel->height());
  SettingsBevel->setGeometry(SettingsLabel->x() - 2, ExpandButton->y(), SettingsLabel->width() + 4,
                             SettingsLabel->height() + 1);

  const int step = h + 3;
  // Counting from 1 leaves the first row to the group box title. At a step of 18 the first box
  // lies at y = 18.
  for (int k = 1; k <= kVtSpellerOptionCount; ++k) {
    QCheckBox* box = FChecks[static_cast<std::size_t>(k - 1)];
    box->setGeometry(box == CheckBox5 ? 24 : 8, k * step, box->width(), step);
  }
  ExcludeGroupBox->resize(4 * ExpandButton->width(), (kVtSpellerOptionCount + 1) * step + 3);

  ApplyButton->setGeometry(ApplyButton->x(), ExcludeGroupBox->y() + ExcludeGroupBox->height() + 4,
                           ExpandButton->width(), ExpandButton->height() + 3);
  DefaultsButton->setGeometry(ApplyButton->x() + ApplyButton->width() + 6, ApplyButton->y(),
                              ApplyButton->width(), ApplyButton->height());

  // The button's y counts from the top of MainPanel, which begins below the header, so the
  // header's height is added.
  FExpHeight = TopPanel->height() + ApplyButton->y() + ApplyButton->height() + 6;
  // Wide enough for the longest caption too, whatever the font's widths.
  int needed = 0;
  for (QCheckBox* box : FChecks) needed = std::max(needed, box->x() + box->sizeHint().width() + 8);
  // The 16 is what FitToWidth takes off again for the group box, so the box with the longest
  // caption gets exactly its size hint or more.
  FExpWidth = std::max(4 * ExpandButton->width(), needed) + 16;
  FitToWidth();
}

void TSpellerConfirmOptionsFrame::resizeEvent(QResizeEvent* aEvent) {
  QFrame::resizeEvent(aEvent);
  FitToWidth();
}

// Resizes children only, never the frame, so resizeEvent can call it without looping. Each width
// derives from the one set before it, which fixes the order. A frame 23 high with a header of 24
// would give MainPanel -1, hence the floor at 0.
void TSpellerConfirmOptionsFrame::FitToWidth() {
  TopPanel->resize(width(), TopPanel->height());
  SettingsLabel->resize(std::max(0, TopPanel->width() - SettingsLabel->x() - 4),
                        SettingsLabel->height());
  SettingsBevel->resize(SettingsLabel->width() + 4, SettingsBevel->height());
  MainPanel->setGeometry(0, TopPanel->height(), width(),
                         std::max(0, height() - TopPanel->height()));
  ExcludeGroupBox->resize(std::max(0, MainPanel->width() - 16), ExcludeGroupBox->height());
  for (QCheckBox* box : FChecks) {
    box->resize(std::max(0, ExcludeGroupBox->width() - box->x() - 8), box->height());
  }
}

}  // namespace vettra
