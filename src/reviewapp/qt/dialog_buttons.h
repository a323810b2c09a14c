#pragma once

#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

// The OK and Cancel buttons every dialog of the program ends with, named as
// the tests find them; OK is the default button. Callers connect accepted()
// and rejected().
namespace marc::reviewapp::qt {

inline QDialogButtonBox* OkCancelButtons() {
  auto* buttons = new QDialogButtonBox;
  auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("Command1_0"));
  ok->setDefault(true);
  auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Command1_1"));
  return buttons;
}

}  // namespace marc::reviewapp::qt
