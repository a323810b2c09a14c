#pragma once

#include <QDialog>
#include <array>

#include "reviewapp/review_view.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace marc::reviewapp::qt {

// The options dialog: the settings on two tabs, "General" and "E-mail", with
// OK and Cancel below them. It shows what it is given and hands back what the
// user typed; storing it, and closing the dialog, is the core's business.
class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsDialog(QWidget* parent = nullptr);

  // Fills every box from `values`: the nine texts (the password in clear),
  // both spin boxes and the arrangement of the panes.
  void Fill(const OptionsValues& values);

  // What the dialog shows, exactly as typed: no blanks removed, the
  // arrangement as the index of the chosen button.
  OptionsValues Entries() const;

  // Escape and the close box: the same as Cancel. The dialog stays open until
  // it is told to hide.
  void reject() override;

 signals:
  void okPressed();
  void cancelPressed();

 private:
  QWidget* BuildGeneralTab();
  QWidget* BuildEmailTab();

  QTabWidget* tabs_ = nullptr;
  QLineEdit* reports_ = nullptr;
  QSpinBox* font_size_ = nullptr;
  QSpinBox* interval_ = nullptr;
  std::array<QRadioButton*, 2> arrangement_{};
  QLineEdit* smtp_server_ = nullptr;
  QLineEdit* port_number_ = nullptr;
  QLineEdit* signon_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* sender_address_ = nullptr;
  QLineEdit* display_name_ = nullptr;
  QLineEdit* scratch_folder_ = nullptr;
  QPlainTextEdit* recipients_ = nullptr;
};

}  // namespace marc::reviewapp::qt
