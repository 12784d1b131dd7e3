// The review window's layout kept between runs: restored before the window is shown, read when
// it closes.

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWindow>

#include "review/instance_panel.h"
#include "review/speller_confirm_dialog.h"

namespace vettra {
namespace {

// The screen a dialog is centred on when it is shown (as QDialog places it).
QScreen* OpeningScreen(const QWidget& aDialog) {
  if (const QWidget* owner = aDialog.parentWidget()) return owner->screen();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr && primary->virtualSiblings().size() > 1) {
    if (QScreen* underCursor = QGuiApplication::screenAt(QCursor::pos())) return underCursor;
  }
  return aDialog.screen() != nullptr ? aDialog.screen() : primary;
}

// The room the window system's frame takes around the window: as the platform says once the
// window exists; before, what a title bar and borders take (as QDialog assumes when it places a
// dialog whose frame it does not know yet).
QSize FrameRoom(const QWidget& aDialog) {
  if (const QWindow* window = aDialog.windowHandle()) {
    const QMargins frame = window->frameMargins();
    if (!frame.isNull()) return {frame.left() + frame.right(), frame.top() + frame.bottom()};
  }
  return {10, 40};
}

}  // namespace

void TSpellerConfirmDialog::RestoreLayout(const TWindowLayout& aLayout) {
  if (const QScreen* screen = OpeningScreen(*this)) {
    // The frame too must fit, or the window's edge or status line would be off the screen.
    const QSize available = screen->availableGeometry().size() - FrameRoom(*this);
    const std::optional<TLayoutSize> size = FitWindowSize(
        aLayout, {minimumWidth(), minimumHeight()}, {available.width(), available.height()});
    if (size) resize(size->Width, size->Height);
  }
  FKeptPanelHeight = aLayout.InstancePanelHeight;
  if (aLayout.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

TWindowLayout TSpellerConfirmDialog::Layout() const {
  TWindowLayout layout;
  // The size to come back to: a maximized window's own size is the screen's.
  const QSize normal = isMaximized() ? normalGeometry().size() : size();
  if (normal.isValid()) {
    layout.Width = normal.width();
    layout.Height = normal.height();
  }
  layout.InstancePanelHeight = SegmentPanel->height();
  layout.Maximized = isMaximized();
  return layout;
}

void TSpellerConfirmDialog::PlaceKeptSplitter() {
  const int room = MainSplitter->height() - MainSplitter->handleWidth();
  if (const std::optional<int32_t> height =
          FitPanelHeight(FKeptPanelHeight, SegmentPanel->minimumHeight(), room)) {
    MainSplitter->setSizes({room - *height, *height});
  }
  FKeptPanelHeight = 0;
}

}  // namespace vettra
