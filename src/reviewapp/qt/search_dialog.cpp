/*
 * Builds the modal search form and copies its three texts to and from a SearchRequest. Unlike the
 * options dialog it closes itself, through accept() or reject(), and the result code tells which
 * one it was. The texts stay in the boxes after closing, so Entries can be read then.
 */
#include "reviewapp/qt/search_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reviewapp/qt/dialog_buttons.h"
#include "reviewapp/qt/qt_text.h"

namespace marc::reviewapp::qt {
namespace {

// Returns the new box so that the constructor can keep it; the page of the layout owns it.
QLineEdit* add_field(QVBoxLayout& layout, const char* caption, const char* name) {
  auto* label = new QLabel(QString::fromUtf8(caption));
  label->setObjectName(QStringLiteral("Label1"));
  label->setTextFormat(Qt::PlainText);
  auto* box = new QLineEdit;
  box->setObjectName(QString::fromUtf8(name));
  label->setBuddy(box);
  layout.addWidget(label);
  layout.addWidget(box);
  layout.addSpacing(6);
  return box;
}

}  // namespace

SearchDialog::SearchDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTallyglassSearch"));
  setWindowTitle(QStringLiteral("Search within BNA file"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  tags_ = add_field(*layout, "Tag, tags or tag group (optional; separate with spaces)",
                    "txtSearchTag");
  subfield_code_ = add_field(*layout, "Subfield code (optional)", "txtSearchSubfieldCode");
  subfield_code_->setMaximumWidth(80);
  text_ = add_field(*layout,
                    "Text to find (match will forgive upper/lowercase but cannot forgive "
                    "punctuation)",
                    "txtSearchText");

  auto* buttons = OkCancelButtons();
  // Nothing is checked before closing, so even an empty form can be accepted;
  // ReviewCore::SearchWithinFile judges the entries.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setMinimumWidth(480);
}

void SearchDialog::Fill(const SearchRequest& entries) {
  tags_->setText(ToQString(entries.tags));
  subfield_code_->setText(ToQString(entries.subfield_code));
  text_->setText(ToQString(entries.text));
}

SearchRequest SearchDialog::Entries() const {
  // The braces fill SearchRequest by position. All three values are strings, so swapping two would
  // still compile.
  return {ToUtf8(tags_->text()), ToUtf8(subfield_code_->text()), ToUtf8(text_->text())};
}

}  // namespace marc::reviewapp::qt
