#pragma once

// A drag with the left mouse button, as the user makes it: press on a grip (a splitter handle),
// move in two steps, release.

#include <QPoint>
#include <QTest>
#include <QWidget>

namespace vettra::testing {

// Drags aGrip by aDistance pixels on the screen. A grip that follows the mouse changes its own
// coordinates while it moves, so every point is given as where the pointer is on the screen.
inline void DragWithMouse(QWidget* aGrip, QPoint aDistance) {
  const QPoint from = aGrip->mapToGlobal(aGrip->rect().center());
  const auto at = [aGrip, from](QPoint aOffset) { return aGrip->mapFromGlobal(from + aOffset); };
  QTest::mousePress(aGrip, Qt::LeftButton, {}, at({}));
  QTest::mouseMove(aGrip, at(aDistance / 2));
  QTest::mouseMove(aGrip, at(aDistance));
  QTest::mouseRelease(aGrip, Qt::LeftButton, {}, at(aDistance));
}

}  // namespace vettra::testing
