#pragma once

// The strip at the top of the review window through which the user sees and changes the
// exclusion options. Collapsed it shows a button and a summary of the options in force;
// expanded it also shows one check box per option with Apply and Defaults. Edits count only once
// applied.

#include <QFrame>

#include <array>
#include <cstdint>
#include <functional>

#include "model/speller_options.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace vettra {

class TSpellerConfirmOptionsFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TSpellerConfirmOptionsFrame(QWidget* aOwner = nullptr);
  ~TSpellerConfirmOptionsFrame() override;

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);

  TVtSpellerOptions Options() const { return FOptions; }
  // Nothing when the set is the one in force (after the first); otherwise stores it and sets
  // the check boxes.
  void SetOptions(TVtSpellerOptions Value);

  // Called with the frame after Apply.
  using TNotifyEvent = std::function<void(TSpellerConfirmOptionsFrame* aSender)>;
  const TNotifyEvent& OnApply() const { return FOnApply; }
  void SetOnApply(TNotifyEvent aValue) { FOnApply = std::move(aValue); }

  // Lays the frame out again for the font it now has (aSize itself is not used).
  void SetFontSize(int32_t aSize);
  // The check boxes show Options again.
  void Undo();

  // The summary of a set as the collapsed frame shows it.
  static QString SummaryText(TVtSpellerOptions aOptions);
  // Runs the update of the actions: label text, CheckBox5's enabling, Defaults' enabling. The
  // frame runs it after every change of its state.
  void FrameActionListUpdate();

  QWidget* TopPanel;
  QPushButton* ExpandButton;
  QLabel* SettingsLabel;
  QFrame* SettingsBevel;
  QFrame* MainPanel;
  QGroupBox* ExcludeGroupBox;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox6;
  QCheckBox* CheckBox7;
  QCheckBox* CheckBox8;
  QCheckBox* CheckBox9;
  QCheckBox* CheckBox10;
  QCheckBox* CheckBox11;
  QCheckBox* CheckBox12;
  QPushButton* ApplyButton;
  QPushButton* DefaultsButton;
  QAction* ActionSettings;
  QAction* ActionApply;
  QAction* ActionSetDefaults;

  static constexpr const char* kCollapsedCaption = "Exclusions \u25BC";
  static constexpr const char* kExpandedCaption = "Exclusions \u25B2";

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void ChecksFromSet(TVtSpellerOptions aOptions);
  TVtSpellerOptions SetFromChecks() const;
  void ActionSettingsExecute();
  void ActionApplyExecute();
  void ActionSetDefaultsExecute();
  // Stretches the panels and boxes with the frame's width, as anchors do.
  void FitToWidth();

  bool FExpanded = false;
  int FWidth = 0;
  int FHeight = 0;
  int FExpWidth = 0;
  int FExpHeight = 0;
  std::array<QCheckBox*, kVtSpellerOptionCount> FChecks{};
  TVtSpellerOptions FOptions;
  bool FOptionsGiven = false;
  TNotifyEvent FOnApply;
};

}  // namespace vettra
