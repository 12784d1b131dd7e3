#pragma once

// Answering modal windows from a test: the test registers what to do with the next window of a
// type before the click or key that opens it, since that click only returns once the window
// has closed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace vettra::testing {

// Calls aDrive with the next visible modal window of type T. When none comes within five
// seconds, the test fails and the modal window in the way (if any) is closed, so that the test
// program never hangs.
template <typename T>
void WhenModalShown(std::function<void(T*)> aDrive, const char* aWhat = "modal window") {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, aDrive, aWhat] {
    QWidget* modal = QApplication::activeModalWidget();
    T* window = qobject_cast<T*>(modal);
    const bool found = window != nullptr && window->isVisible();
    if (!found && clock->elapsed() < 5000) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (found) {
      aDrive(window);
      return;
    }
    ADD_FAILURE() << "no " << aWhat << " appeared";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(2);
  });
  timer->start();
}

}  // namespace vettra::testing
