// The review window's word list with many unknown words, on the offscreen platform: the first
// screen painted, a scroll to the end, the sorts by both columns in both directions, a typed
// search and all words moved right and back. Compare 5,000 and 50,000 words: every step should
// stay far below a fifth of a second and grow about as n log n.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/review/bench_words.h"
#include "review/review_commands.h"
#include "review/speller_confirm_dialog.h"
#include "review/word_list_view.h"
#include "tests/review/fake_speller.h"

namespace vettra {
namespace {

using bench::WordOf;

// A shown review window over aWords unknown words with 1 to 7 instances each, in segments of a
// sentence or two, as real targets are.
class TWindow {
 public:
  explicit TWindow(int aWords) {
    for (int i = 0; i < aWords; ++i) {
      std::u16string target;
      for (int k = 0; k < 1 + i % 7; ++k) target += WordOf(i) + u" ";
      for (int k = 1; k <= 12; ++k) target += WordOf((i * 31 + k) % aWords) + u" ";
      segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", target));
    }
    dialog = std::make_unique<TSpellerConfirmDialog>();
    dialog->resize(1000, 700);
    dialog->Model().Prepare(options, segments, confirmed, discarded, speller);
    dialog->Model().RunSpellCheck(false);
    dialog->show();
    QApplication::processEvents();
  }
  TWordListView& View() { return *dialog->WordListView; }
  void Paint() {
    View().viewport()->repaint();
    QApplication::processEvents();
  }

  TSegmentDataList segments;
  TUnknownWordList confirmed;
  TUnknownWordList discarded;
  std::shared_ptr<testing::TFakeSpeller> speller = std::make_shared<testing::TFakeSpeller>();
  TSpellerConfirmDialog::TOptions options;
  std::unique_ptr<TSpellerConfirmDialog> dialog;
};

// One window per size, kept for all steps and closed before the application ends.
std::map<int, std::unique_ptr<TWindow>>& Windows() {
  static std::map<int, std::unique_ptr<TWindow>> windows;
  return windows;
}

TWindow& WindowOf(int aWords) {
  auto& window = Windows()[aWords];
  if (!window) window = std::make_unique<TWindow>(aWords);
  return *window;
}

void BM_PaintFirstScreen(benchmark::State& state) {
  TWindow& w = WindowOf(static_cast<int>(state.range(0)));
  w.View().scrollToTop();
  for (auto _ : state) w.Paint();
}

void BM_ScrollToEnd(benchmark::State& state) {
  TWindow& w = WindowOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    w.View().scrollToTop();
    w.Paint();
    state.ResumeTiming();
    w.View().scrollToBottom();
    w.Paint();
  }
}

// A header click with a selected, focused row whose word the selection follows: column 0 (Word)
// or 1 (Instances), ending ascending (0) or descending (1).
void BM_Sort(benchmark::State& state) {
  TWindow& w = WindowOf(static_cast<int>(state.range(0)));
  const int column = static_cast<int>(state.range(1));
  const bool descending = state.range(2) != 0;
  TSpellerConfirmModel& model = w.dialog->Model();
  const auto clicked = column == 0 ? TSpellerConfirmModel::LsWord : TSpellerConfirmModel::LsCount;
  const auto other = column == 0 ? TSpellerConfirmModel::LsCount : TSpellerConfirmModel::LsWord;
  for (auto _ : state) {
    // Ascending comes from a click on another column, descending from a second click.
    model.SetSort(descending ? clicked : other, false);
    w.View().WordListViewColumnClick(column);
    w.Paint();
  }
  if (model.SortCol() != clicked || model.SortDesc() != descending) state.SkipWithError("order");
  state.SetLabel(std::string(column == 0 ? "Word" : "Instances") +
                 (descending ? " descending" : " ascending"));
}

// Typing the beginning of the last row's word, sorted by word.
void BM_TypedSearch(benchmark::State& state) {
  TWindow& w = WindowOf(static_cast<int>(state.range(0)));
  TSpellerConfirmModel& model = w.dialog->Model();
  if (model.SortCol() != TSpellerConfirmModel::LsWord) w.View().WordListViewColumnClick(0);
  const std::u16string last = model.UnknownWords()[model.UnknownWords().Count() - 1]->Text();
  const QString typed = QString::fromStdU16String(last.substr(0, 4));
  for (auto _ : state) {
    w.View().keyboardSearch(QString());
    w.View().keyboardSearch(typed);
    w.Paint();
  }
  if (w.View().currentIndex().row() < 0) state.SkipWithError("not found");
}

void BM_MoveAllRight(benchmark::State& state) {
  TWindow& w = WindowOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.dialog->Commands().ActionDiscardAllExecute();
    w.Paint();
    state.PauseTiming();
    w.dialog->Commands().ActionAcceptAllExecute();
    state.ResumeTiming();
  }
}

void BM_MoveAllBack(benchmark::State& state) {
  TWindow& w = WindowOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    w.dialog->Commands().ActionDiscardAllExecute();
    state.ResumeTiming();
    w.dialog->Commands().ActionAcceptAllExecute();
    w.Paint();
  }
  if (w.dialog->Model().UnknownWords().Count() != state.range(0)) state.SkipWithError("lost words");
}

#define SIZES ->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5)
BENCHMARK(BM_PaintFirstScreen) SIZES;
BENCHMARK(BM_ScrollToEnd) SIZES;
BENCHMARK(BM_Sort)
    ->ArgsProduct({{5000, 50000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK(BM_TypedSearch) SIZES;
BENCHMARK(BM_MoveAllRight) SIZES;
BENCHMARK(BM_MoveAllBack) SIZES;

}  // namespace

void CloseWindows() {
  Windows().clear();
}

}  // namespace vettra

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vettra::CloseWindows();
  return 0;
}
