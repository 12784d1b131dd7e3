#pragma once

// Runs an event handler of a window; an error it raises is shown in an error box with the
// window's caption instead of reaching the toolkit's event loop.

#include <QWidget>

#include <exception>

#include "gui/qt_text.h"
#include "platform/message_boxes.h"
#include "platform/text.h"

namespace vettra {

template <typename F>
void Guarded(QWidget* aWindow, F aHandler) {
  try {
    aHandler();
  } catch (const std::exception& e) {
    platform::ShowMessage(platform::MessageKind::Error, ToU16(aWindow->windowTitle()),
                          platform::Utf8ToUtf16(e.what()));
  }
}

}  // namespace vettra
