#pragma once

// The small windows' font: Tahoma 8 points, 11 pixels at the usual 96 dots per inch (the
// nearest font the system has).

#include <QFont>
#include <QWidget>

namespace vettra {

inline void SetDialogFont(QWidget* aWindow) {
  QFont font("Tahoma");
  font.setPixelSize(11);
  aWindow->setFont(font);
}

}  // namespace vettra
