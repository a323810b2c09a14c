#pragma once

#include <QDialog>
#include <string>
#include <string_view>

class QLineEdit;

namespace marc::reviewapp::qt {

// What the search dialog holds: the three boxes as typed.
struct SearchEntries {
  std::string tags;
  std::string subfield_code;
  std::string text;
};

// The search dialog: tags, a subfield code and the text to find, with OK and
// Cancel. It is not modal; checking the entries and searching belong to the
// core.
class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SearchDialog(QWidget* parent = nullptr);

  // Puts `entries` in the three boxes.
  void Fill(const SearchEntries& entries);
  SearchEntries Entries() const;

 signals:
  // The user pressed OK; the dialog stays open until it is told to hide.
  void okPressed();

 private:
  QLineEdit* tags_ = nullptr;
  QLineEdit* subfield_code_ = nullptr;
  QLineEdit* text_ = nullptr;
};

}  // namespace marc::reviewapp::qt
