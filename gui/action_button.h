#pragma once

// A push button that shows an action's caption and enabled state and triggers it when clicked,
// as buttons bound to actions do.

#include <QAbstractButton>
#include <QAction>

namespace vettra {

inline void BindButtonToAction(QAbstractButton* aButton, QAction* aAction) {
  auto sync = [aButton, aAction] {
    aButton->setText(aAction->text());
    aButton->setEnabled(aAction->isEnabled());
    aButton->setVisible(aAction->isVisible());
  };
  sync();
  QObject::connect(aAction, &QAction::changed, aButton, sync);
  QObject::connect(aButton, &QAbstractButton::clicked, aAction, [aAction] { aAction->trigger(); });
}

}  // namespace vettra
