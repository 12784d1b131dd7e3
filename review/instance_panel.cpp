/*
 * Shows one occurrence of an unknown word at a time: its number, its place, and the source and
 * target segments with the word marked in the target. Refresh is the entry point for repeated
 * calls: GetCurrentInstance fits the number box to the word's instances, and ShowInstance redraws
 * only when the result differs from what FShown remembers. The previous and next actions merely
 * step the box, so their effect appears at the following Refresh. Place and boxes are laid out by
 * SegmentPanelResize, which depends on the sizes of the labels before it.
 */
#include "review/instance_panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

#include "engine/scripts.h"
#include "gui/qt_text.h"
#include "model/segment_data.h"
#include "model/unknown_word.h"
#include "review/segment_text.h"

namespace vettra {

// Numbers outside the range are accepted here, where QSpinBox itself would refuse the keystroke;
// valueFromText brings them into range afterwards. An empty text or a lone minus is only
// intermediate, so typing can go on.
QValidator::State TInstanceSpinBox::validate(QString& aText, int& /*aPos*/) const {
  // A minus is taken as typed, so that a number below the first instance reads as the first.
  const QStringView digits = QStringView(aText).mid(aText.startsWith('-') ? 1 : 0);
  if (digits.isEmpty()) return QValidator::Intermediate;
  for (QChar c : digits)
    if (!c.isDigit()) return QValidator::Invalid;
  return QValidator::Acceptable;
}

// Enter commits the number and selects it, so the next digits replace it. The event is accepted
// and kept from the base class, so it does not travel on to the parent and press a dialog's
// default button.
void TInstanceSpinBox::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    interpretText();
    selectAll();
    aEvent->accept();
    return;
  }
  QSpinBox::keyPressEvent(aEvent);
}

int TInstanceSpinBox::valueFromText(const QString& aText) const {
  bool ok = false;
  const qlonglong typed = aText.toLongLong(&ok);
  // Too many digits: the largest, or with a minus the smallest.
  if (!ok) return aText.isEmpty() || aText.startsWith('-') ? minimum() : maximum();
  // With a range of 1 to 3, "7" gives 3 and "-5" gives 1. The clamp runs on 64 bits, before the
  // cast, so a large number cannot wrap into the range.
  return static_cast<int>(std::clamp<qlonglong>(typed, minimum(), maximum()));
}

namespace {

QTextEdit* NewSegmentEdit(QWidget* aParent, const char* aName) {
  auto* edit = new QTextEdit(aParent);
  edit->setObjectName(aName);
  edit->setReadOnly(true);
  edit->setAcceptRichText(false);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return edit;
}

// Writes aText into the box as plain text, the given ranges (ascending) in bold red, and in
// them the Latin letters of a Cyrillic word in the palette's link colour, underlined.
void FillSegmentEdit(QTextEdit* aEdit, const std::u16string& aText,
                     const std::vector<TTextRange>& aHighlights) {
  aEdit->clear();
  QTextCursor cursor(aEdit->document());
  const QTextCharFormat plain;
  QTextCharFormat highlight;
  highlight.setFontWeight(QFont::Bold);
  highlight.setForeground(QColor(255, 0, 0));
  QTextCharFormat latin = highlight;
  latin.setForeground(aEdit->palette().color(QPalette::Link));
  latin.setFontUnderline(true);
  enum : uint8_t { kPlain, kHighlight, kLatin };
  // One kind per UTF-16 unit: marking first and inserting afterwards lets a Latin letter inside a
  // highlight override it, and overlapping ranges do no harm.
  std::vector<uint8_t> kinds(aText.size(), kPlain);
  for (const TTextRange& range : aHighlights) {
    // A range that reaches past the text is cut at its end; one that starts before it or is empty
    // after the cut is skipped.
    const int32_t end = std::min<int32_t>(range.Start + range.Length, aText.size());
    if (range.Start < 0 || end <= range.Start) continue;
    std::fill(kinds.begin() + range.Start, kinds.begin() + end, kHighlight);
    const std::u16string_view word =
        std::u16string_view(aText).substr(range.Start, end - range.Start);
    for (std::size_t i : LatinLettersOfMixedWord(word)) kinds[range.Start + i] = kLatin;
  }
  // Neighbouring units of the same kind are inserted as one run. A six-unit text with a highlight
  // at 2 to 4 gives three runs: 0 to 2 plain, 2 to 4 highlighted, 4 to 6 plain.
  for (std::size_t start = 0; start < aText.size();) {
    std::size_t end = start + 1;
    while (end < aText.size() && kinds[end] == kinds[start]) ++end;
    const QTextCharFormat& format = kinds[start] == kLatin       ? latin
                                    : kinds[start] == kHighlight ? highlight
                                                                 : plain;
    cursor.insertText(ToQString(std::u16string_view(aText).substr(start, end - start)), format);
    start = end;
  }
  aEdit->moveCursor(QTextCursor::Start);
  // A long entry shows the first marked occurrence, not only its first lines.
  if (!aHighlights.empty()) {
    // The end of the last mark is scrolled to first and the start of the first mark after it, so
    // the first one decides the final position, and the others are in view too when they fit.
    QTextCursor at(aEdit->document());
    at.setPosition(std::min<int32_t>(aHighlights.back().Start + aHighlights.back().Length,
                                     static_cast<int32_t>(aText.size())));
    aEdit->setTextCursor(at);
    aEdit->ensureCursorVisible();
    at.setPosition(aHighlights.front().Start);
    aEdit->setTextCursor(at);
    aEdit->ensureCursorVisible();
  }
}

QString PlaceText(const TSegmentPlace& aPlace) {
  QString text = ToQString(aPlace.File);
  if (aPlace.Line > 0) text += QString(text.isEmpty() ? "line %1" : ":%1").arg(aPlace.Line);
  if (!aPlace.Entry.empty()) text += (text.isEmpty() ? "" : "  \u00B7  ") + ToQString(aPlace.Entry);
  // One line: an id may hold line breaks.
  text.replace('\n', ' ');
  return text;
}

}  // namespace

TInstancePanel::TInstancePanel(QWidget* aParent) : QWidget(aParent) {
  setObjectName("SegmentPanel");
  resize(595, 139);
  Label3 = new QLabel("&Instance", this);
  Label3->setObjectName("Label3");
  Label3->move(8, 8);
  CurrentSegmentEdit = new TInstanceSpinBox(this);
  CurrentSegmentEdit->setObjectName("CurrentSegmentEdit");
  CurrentSegmentEdit->setAlignment(Qt::AlignRight);
  CurrentSegmentEdit->setRange(0, 0);
  CurrentSegmentEdit->setValue(0);
  CurrentSegmentEdit->setGeometry(56, 5, 49, 21);
  // Both names stand for the same spin box, which is text field and arrows in one.
  CurrentSegmentUpDown = CurrentSegmentEdit;
  Label3->setBuddy(CurrentSegmentEdit);
  SegmentCountLabel = new QLabel("of 0", this);
  SegmentCountLabel->setObjectName("SegmentCountLabel");
  SegmentCountLabel->move(112, 8);
  PlaceLabel = new QLabel(this);
  PlaceLabel->setObjectName("PlaceLabel");
  // File names and ids are shown literally; with automatic detection, one that looks like markup
  // would be rendered as rich text.
  PlaceLabel->setTextFormat(Qt::PlainText);
  SourceSegmentEdit = NewSegmentEdit(this, "SourceSegmentEdit");
  SourceSegmentEdit->setGeometry(8, 32, 580, 49);
  TargetSegmentEdit = NewSegmentEdit(this, "TargetSegmentEdit");
  TargetSegmentEdit->setGeometry(8, 88, 580, 49);
}

// Besides reading the selected number, this changes the box: its range follows the word's instance
// count, and a number outside that is pulled in. Without a word the text is dropped from the
// result, so a change of text alone then causes no redraw.
TInstancePanel::TCurrentInstance TInstancePanel::GetCurrentInstance(const TUnknownWord* aWord,
                                                                    std::u16string aText) {
  QSpinBox* selector = CurrentSegmentUpDown;
  // The idle update asks all the time: a range set again repaints the box, which wakes the
  // event loop for the next idle update, and the window would never rest.
  const auto setRange = [selector](int aMinimum, int aMaximum) {
    if (selector->minimum() != aMinimum || selector->maximum() != aMaximum)
      selector->setRange(aMinimum, aMaximum);
  };
  if (aWord == nullptr) {
    setRange(0, 0);
    return {};
  }
  const int count = static_cast<int>(aWord->Data().size());
  if (count == 0) {  // a word without instances has nothing to show
    setRange(0, 0);
    return {aWord, 0, std::move(aText)};
  }
  // Going from a word with 5 instances, number 5 selected, to one with 3 gives n = 3. Coming from
  // the empty range 0 to 0 gives n = 1, and the minimum rises from 0 to 1. A number that still
  // fits is kept.
  const int n = std::clamp(selector->value(), 1, count);
  if (selector->value() == n) {
    setRange(selector->minimum(), count);
  } else {
    setRange(1, count);
    selector->setValue(n);
  }
  return {aWord, n, std::move(aText)};
}

void TInstancePanel::ShowInstance(const TCurrentInstance& aInstance) {
  const TUnknownWord* word = aInstance.Word;
  const TSegmentData* segment = nullptr;
  if (word != nullptr && aInstance.Number >= 1 &&
      static_cast<std::size_t>(aInstance.Number) <= word->Data().size()) {
    segment = word->Data()[aInstance.Number - 1];
  }
  // Remembered before the early returns below, so that an empty panel also counts as shown and is
  // not cleared again at every Refresh.
  FShown = {aInstance, segment, word ? word->Data().size() : 0, true};
  if (word == nullptr || aInstance.Number == 0) {
    SegmentCountLabel->setText("of 0");
    SegmentCountLabel->adjustSize();
    ShowPlace(nullptr);
    SourceSegmentEdit->clear();
    TargetSegmentEdit->clear();
    return;
  }
  SegmentCountLabel->setText(QString("of %1").arg(word->Data().size()));
  // The label must have its new width before ShowPlace runs, because the place is laid out to the
  // right of it.
  SegmentCountLabel->adjustSize();
  ShowPlace(segment);
  if (segment == nullptr) {
    SourceSegmentEdit->clear();
    TargetSegmentEdit->clear();
    return;
  }
  FillSegmentEdit(SourceSegmentEdit, ShownSegmentText(segment->Source()), {});
  // The occurrences are found in the text the checker read, so that markup separates words as
  // it did there, and are then placed in the text shown; none falls on the markup itself.
  std::vector<int32_t> shownAt;
  const std::u16string target = ShownSegmentText(segment->Target(), shownAt);
  std::vector<TTextRange> highlights;
  for (const TTextRange& found : WholeWordOccurrences(segment->Target(), aInstance.Text)) {
    const int32_t start = shownAt[found.Start];
    // A mark is kept only when its text has the same length in both versions. A word of 4 units
    // shown from 10 must end at 14; any other end means the shown text differs within it, and the
    // mark is left out.
    if (shownAt[found.Start + found.Length] - start == found.Length) {
      highlights.push_back({start, found.Length});
    }
  }
  FillSegmentEdit(TargetSegmentEdit, target, highlights);
}

// The full text is kept in FPlaceText and the tooltip; the label gets a shortened copy, made anew
// from it at each layout.
void TInstancePanel::ShowPlace(const TSegmentData* aSegment) {
  FPlaceText = aSegment != nullptr && aSegment->Place() != nullptr ? PlaceText(*aSegment->Place())
                                                                   : QString();
  PlaceLabel->setToolTip(FPlaceText);
  SegmentPanelResize();
}

// Returns true only when the panel was redrawn and the instance number changed or nothing valid
// was shown before. A redraw for another word with the same number returns false.
bool TInstancePanel::Refresh(const TUnknownWord* aWord, std::u16string aText) {
  TCurrentInstance current = GetCurrentInstance(aWord, std::move(aText));
  const TSegmentData* segment = nullptr;
  const std::size_t count = aWord ? aWord->Data().size() : 0;
  if (current.Number >= 1) segment = aWord->Data()[current.Number - 1];
  // The segment is compared by its address, so a change of text inside the same segment is not
  // noticed here; Invalidate forces the redraw.
  if (FShown.Valid && FShown.Instance == current && FShown.Segment == segment &&
      FShown.Count == count) {
    return false;
  }
  const bool numberChanged = !FShown.Valid || FShown.Instance.Number != current.Number;
  ShowInstance(current);
  return numberChanged;
}

void TInstancePanel::Invalidate() {
  FShown.Valid = false;
}

// The box stops at the ends of its range, so stepping back from the first instance or on from the
// last changes nothing.
void TInstancePanel::ActionInstancePreviousExecute() {
  CurrentSegmentUpDown->stepBy(-1);
}

void TInstancePanel::ActionInstanceNextExecute() {
  CurrentSegmentUpDown->stepBy(1);
}

// Works from left to right: each control is placed by the width of the one before it, so the
// labels are resized to the new font first and the segment boxes are laid out last.
void TInstancePanel::ApplyFont(const QFont& aFont) {
  setFont(aFont);
  Label3->adjustSize();
  SegmentCountLabel->adjustSize();
  const QFontMetrics metrics(aFont);
  QSpinBox* selector = CurrentSegmentEdit;
  const int height = std::max(21, selector->sizeHint().height());
  // Room for four digits plus 24 pixels for frame and arrows, and never narrower than the 49
  // pixels set in the constructor.
  const int width = std::max(49, metrics.horizontalAdvance(QStringLiteral("9999")) + 24);
  selector->setGeometry(Label3->x() + Label3->width() + 8, 5, width, height);
  const int labelTop = selector->y() + (height - Label3->height()) / 2;
  Label3->move(Label3->x(), std::max(0, labelTop));
  SegmentCountLabel->move(selector->x() + selector->width() + 8, std::max(0, labelTop));
  for (QTextEdit* edit : {SourceSegmentEdit, TargetSegmentEdit}) {
    edit->setFont(aFont);
    edit->document()->setDefaultFont(aFont);
  }
  SegmentPanelResize();
}

void TInstancePanel::SegmentPanelResize() {
  // The place stands after the count, cut in its middle to the panel's width.
  const int placeLeft = SegmentCountLabel->x() + SegmentCountLabel->width() + 16;
  const int placeWidth = std::max(0, width() - placeLeft - 8);
  PlaceLabel->setText(
      PlaceLabel->fontMetrics().elidedText(FPlaceText, Qt::ElideMiddle, placeWidth));
  PlaceLabel->setGeometry(placeLeft, SegmentCountLabel->y(), placeWidth,
                          SegmentCountLabel->height());
  const int top = CurrentSegmentEdit->y() + CurrentSegmentEdit->height() + 6;
  // The two boxes share the height below the number box. At the initial 139 pixels with top at 32,
  // h is 107 / 2 - 10 = 43, so the source box starts at 32 and the target box at 85. In a very low
  // panel h turns negative, and the box heights are held at 0.
  const int h = (height() - top) / 2 - 10;
  const int w = std::max(0, width() - 15);
  SourceSegmentEdit->setGeometry(8, top, w, std::max(0, h));
  TargetSegmentEdit->setGeometry(8, SourceSegmentEdit->y() + h + 10, w, std::max(0, h));
}

void TInstancePanel::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  SegmentPanelResize();
}

}  // namespace vettra
