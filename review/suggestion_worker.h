#pragma once

// Suggestions for the word list's tip, asked for on a thread of their own: a dictionary needs
// up to a quarter of a second for one word, and the window must go on answering meanwhile.
// Only the latest request counts; one that was overtaken before it started is dropped.

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "model/speller.h"

namespace vettra {

class TSuggestionWorker {
 public:
  // The answer to request aTicket: the suggestions and the count the suggester returned.
  using TAnswer = std::function<void(uint64_t aTicket, std::u16string aWord,
                                     TStringArray aSuggestions, int32_t aCount)>;

  // The suggester is used on the worker thread only; null answers every request with none.
  // aAnswer is called on aReceiver's thread, and never after aReceiver is gone.
  TSuggestionWorker(std::unique_ptr<IVtSuggester> aSuggester, QObject* aReceiver, TAnswer aAnswer);
  // Waits for a suggestion under way to end.
  ~TSuggestionWorker();
  TSuggestionWorker(const TSuggestionWorker&) = delete;
  TSuggestionWorker& operator=(const TSuggestionWorker&) = delete;

  // Asks for suggestions for aWord; returns the request's ticket.
  uint64_t Request(std::u16string aWord);

 private:
  void Run();

  std::unique_ptr<IVtSuggester> FSuggester;
  QObject* FReceiver;
  TAnswer FAnswer;

  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStop = false;
  bool FHasRequest = false;
  std::u16string FWord;
  uint64_t FTicket = 0;
  std::thread FThread;
};

}  // namespace vettra
