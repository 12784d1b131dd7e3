#pragma once

// A menu item with a caption of its own that stands for an action: it follows the action's
// enabled state and visibility, shows the action's shortcut beside the caption (the action
// keeps the shortcut itself, so the key stays unambiguous) and triggers the action.

#include <QAction>
#include <QKeySequence>

namespace vettra {

class TMenuItem : public QAction {
 public:
  TMenuItem(QAction* aAction, QObject* aParent) : QAction(aParent), FAction(aAction) {
    FCaption = aAction->text();
    Sync();
    QObject::connect(aAction, &QAction::changed, this, [this] { Sync(); });
    QObject::connect(this, &QAction::triggered, aAction, [aAction] { aAction->trigger(); });
  }

  QAction* Action() const { return FAction; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& aCaption) {
    FCaption = aCaption;
    Sync();
  }

 private:
  void Sync() {
    const QKeySequence key = FAction->shortcut();
    setText(key.isEmpty() ? FCaption : FCaption + '\t' + key.toString(QKeySequence::NativeText));
    setEnabled(FAction->isEnabled());
    setVisible(FAction->isVisible());
  }

  QAction* FAction;
  QString FCaption;
};

}  // namespace vettra
