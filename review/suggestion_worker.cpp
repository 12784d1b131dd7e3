/*
 * Looks up suggestions on a background thread and posts each answer to the receiver's event loop.
 * Request overwrites the single pending word and wakes Run, which copies it under FMutex but calls
 * the suggester with the mutex free, so Request need not wait for a lookup.
 */
#include "review/suggestion_worker.h"

#include <QMetaObject>

#include <exception>
#include <utility>

namespace vettra {

TSuggestionWorker::TSuggestionWorker(std::unique_ptr<IVtSuggester> aSuggester, QObject* aReceiver,
                                     TAnswer aAnswer)
    : FSuggester(std::move(aSuggester)), FReceiver(aReceiver), FAnswer(std::move(aAnswer)) {}

TSuggestionWorker::~TSuggestionWorker() {
  {
    std::lock_guard lock(FMutex);
    // Set under the mutex; otherwise Run could test FStop just before the change, miss the wake-up
    // and sleep on while join waits.
    FStop = true;
  }
  FWake.notify_all();
  if (FThread.joinable()) FThread.join();
}

uint64_t TSuggestionWorker::Request(std::u16string aWord) {
  uint64_t ticket;
  {
    std::lock_guard lock(FMutex);
    FWord = std::move(aWord);
    FHasRequest = true;
    ticket = ++FTicket;
    // Started at the first request, so a window whose tip is never asked for costs no thread.
    if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
  }
  FWake.notify_all();
  return ticket;
}

void TSuggestionWorker::Run() {
  for (;;) {
    std::u16string word;
    uint64_t ticket;
    {
      std::unique_lock lock(FMutex);
      FWake.wait(lock, [this] { return FStop || FHasRequest; });
      if (FStop) return;
      FHasRequest = false;
      word = FWord;
      ticket = FTicket;
    }
    TStringArray suggestions;
    int32_t count = 0;
    try {
      if (FSuggester) count = FSuggester->GetSuggestions(word, suggestions);
    } catch (const std::exception&) {
      // A suggester that fails offers nothing; the tip says so.
      suggestions.clear();
      count = 0;
    }
    // An answer overtaken during its lookup is still delivered; its ticket, lower than the latest,
    // lets the receiver tell.
    QMetaObject::invokeMethod(
        FReceiver,
        [answer = FAnswer, ticket, word = std::move(word), suggestions = std::move(suggestions),
         count]() mutable { answer(ticket, std::move(word), std::move(suggestions), count); },
        Qt::QueuedConnection);
  }
}

}  // namespace vettra
