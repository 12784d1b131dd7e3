#pragma once

// Answering modal windows from a test: the test registers what to do with the next window of a
// type before the click or key that opens it, since that click only returns once the window
// has closed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vettra::testing {

// Calls aDrive with the next visible modal window of type T, made the active window first: on an
// X server without a window manager nothing else activates it, and its shortcuts work only in the
// active window. When none comes within five seconds, or a dialog the drive should have closed is
// still open ten seconds later, the test fails and that window is closed, so that the test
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
      QPointer<QWidget> previous = QApplication::activeWindow();
      window->activateWindow();
      QApplication::setActiveWindow(window);
      (void)QTest::qWaitForWindowActive(window);
      if (auto* dialog = qobject_cast<QDialog*>(window)) {
        // Nor does anything give the activation back when the dialog closes.
        QObject::connect(
            dialog, &QDialog::finished, dialog,
            [previous] {
              if (!previous || !previous->isVisible()) return;
              previous->activateWindow();
              QApplication::setActiveWindow(previous);
            },
            Qt::SingleShotConnection);
        // Ends with this showing of the dialog, which a later showing must not inherit.
        auto* watchdog = new QTimer(dialog);
        watchdog->setSingleShot(true);
        QObject::connect(dialog, &QDialog::finished, watchdog, &QObject::deleteLater);
        QObject::connect(watchdog, &QTimer::timeout, dialog, [dialog, watchdog, aWhat] {
          watchdog->deleteLater();
          ADD_FAILURE() << "the " << aWhat << " was still open ten seconds after its drive";
          dialog->done(2);
        });
        watchdog->start(10000);
      }
      aDrive(window);
      return;
    }
    ADD_FAILURE() << "no " << aWhat << " appeared";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(2);
  });
  timer->start();
}

}  // namespace vettra::testing
