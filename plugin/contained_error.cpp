/*
 * Shows an error in a message box; an exception leaving the noexcept function would end the
 * process.
 */
#include "plugin/contained_error.h"

#include <string>

#include "platform/message_boxes.h"

namespace vettra {

void ShowContainedError(std::u16string_view aText) noexcept {
  try {
    platform::ShowMessage(platform::MessageKind::Error, u"Spellcheck", std::u16string(aText));
  } catch (...) {
  }
}

}  // namespace vettra
