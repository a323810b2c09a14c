#pragma once

#include <QDialog>

#include "reviewapp/review_view.h"

class QLineEdit;

namespace marc::reviewapp::qt {

// The search dialog: tags, a subfield code and the text to find, with OK and
// Cancel. Checking the entries and searching belong to the core, which asks
// again after entries it refused.
class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SearchDialog(QWidget* parent = nullptr);

  // Puts `entries` in the three boxes.
  void Fill(const SearchRequest& entries);
  // The three boxes as typed.
  SearchRequest Entries() const;

 private:
  QLineEdit* tags_ = nullptr;
  QLineEdit* subfield_code_ = nullptr;
  QLineEdit* text_ = nullptr;
};

}  // namespace marc::reviewapp::qt
