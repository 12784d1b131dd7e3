#pragma once

// The lower panel of the review window: one instance of the current word at a time, chosen
// with an instance number, with the instance's source text and its target text, every
// whole-word occurrence of the word in the target in bold red.

#include <QSpinBox>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QTextEdit;

namespace vettra {

class TUnknownWord;
class TSegmentData;

// The instance number: a spin box stands in for the edit and its up-down. As with an edit, any
// number can be typed; the box reads it limited to its range.
class TInstanceSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& aText, int& aPos) const override;
  int valueFromText(const QString& aText) const override;
  // Enter applies the typed number here rather than reaching the window's default button.
  void keyPressEvent(QKeyEvent* aEvent) override;
};

class TInstancePanel : public QWidget {
  Q_OBJECT

 public:
  // The current instance: the word (none when no list offers one), its number and the word's
  // text as the list shows it.
  struct TCurrentInstance {
    const TUnknownWord* Word = nullptr;
    int32_t Number = 0;
    std::u16string Text;
    bool operator==(const TCurrentInstance&) const = default;
  };

  explicit TInstancePanel(QWidget* aParent = nullptr);

  // The instance of aWord (null for none) that the selector points at, the selector's range
  // adjusted to the word's instance count and its number clamped into it.
  TCurrentInstance GetCurrentInstance(const TUnknownWord* aWord, std::u16string aText);
  // Shows the instance: "of N", the source text, the target text with the word in bold red.
  void ShowInstance(const TCurrentInstance& aInstance);
  // GetCurrentInstance, then ShowInstance when the instance is not the one shown last; true
  // when the instance number changed.
  bool Refresh(const TUnknownWord* aWord, std::u16string aText);
  // The next Refresh shows the instance even when it looks the same (the words were replaced).
  void Invalidate();

  // Previous and next instance: the selector steps within its range.
  void ActionInstancePreviousExecute();
  void ActionInstanceNextExecute();

  // Places the selector and the count after the label for the current font, gives both text
  // boxes the font, then lays the boxes out.
  void ApplyFont(const QFont& aFont);
  // The two text boxes share the height under the selector.
  void SegmentPanelResize();

  QLabel* Label3;
  TInstanceSpinBox* CurrentSegmentEdit;
  // The same control: the spin box is both the edit and its up-down.
  TInstanceSpinBox* CurrentSegmentUpDown;
  QLabel* SegmentCountLabel;
  // Where the shown instance stands, as the host told it: file, line and entry id.
  QLabel* PlaceLabel;
  QTextEdit* SourceSegmentEdit;
  QTextEdit* TargetSegmentEdit;

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void ShowPlace(const TSegmentData* aSegment);
  QString FPlaceText;  // the whole place, which the label shows cut to its width
  // What the panel shows, to tell whether it must show again: the instance, its segment and
  // the word's instance count (addendum commands remove instances from a word).
  struct TShown {
    TCurrentInstance Instance;
    const TSegmentData* Segment = nullptr;
    std::size_t Count = 0;
    bool Valid = false;
  };
  TShown FShown;
};

}  // namespace vettra
