/*
 * Builds the two tabs of the options dialog in code and moves settings between their boxes and an
 * OptionsValues. The constructor builds both tabs, so the field pointers are set before Fill or
 * Entries can use them. Fill writes a set of values into the boxes and Entries reads the boxes
 * back; neither checks or trims the texts. OK, Cancel and Escape only emit signals: nothing here
 * stores a setting or hides the dialog, so the receiver of the signals has to do both.
 */
#include "reviewapp/qt/options_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "reviewapp/settings.h"

#include "reviewapp/qt/dialog_buttons.h"
#include "reviewapp/qt/qt_text.h"

namespace marc::reviewapp::qt {
namespace {

constexpr const char* kEmailNote =
    "Items marked 'required' are required if you wish the program to e-mail a report.  Items "
    "marked 'optional' are not required by this program.  'Optional' items may however be "
    "required by your local SMTP environment.";

// A caption above its box, as the dialog shows every field.
void add_field(QVBoxLayout& layout, const char* caption, QWidget* field, const char* name) {
  // The widgets are made without a parent. Both callers pass a layout already installed on its
  // page, so adding them makes the page their owner, and it deletes them.
  auto* label = new QLabel(QString::fromUtf8(caption));
  label->setObjectName(QStringLiteral("Label1"));
  label->setTextFormat(Qt::PlainText);
  label->setBuddy(field);
  field->setObjectName(QString::fromUtf8(name));
  layout.addWidget(label);
  layout.addWidget(field);
  layout.addSpacing(6);
}

// QSpinBox holds its value inside this range whatever is set or typed, so Fill cannot show a
// number outside it and Entries cannot return one.
QSpinBox* make_spin_box(int minimum, int maximum) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setSingleStep(1);
  box->setMinimumWidth(90);
  box->setMaximumWidth(120);
  return box;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmOptionsGeneral"));
  setWindowTitle(QStringLiteral("Tallyglass options"));

  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("SSTab1"));
  tabs_->addTab(BuildGeneralTab(), QStringLiteral("General"));
  tabs_->addTab(BuildEmailTab(), QStringLiteral("E-mail"));

  auto* buttons = OkCancelButtons();
  // Wired to the dialog's own signals and not to accept(), which would hide the dialog.
  // ReviewCore::OptionsOk may refuse a setting that is too long, and the user then goes on editing
  // the same entries.
  connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::okPressed);
  connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::cancelPressed);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  // Never smaller than the taller tab needs, wrapped captions included.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
}

QWidget* OptionsDialog::BuildGeneralTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  reports_ = new QLineEdit;
  add_field(*layout, "Folder for reports:", reports_, "txtFolderForReports");
  // The core clamps the font size to these same two limits in OptionsShown and OptionsOk; the
  // limits must stay the same in both places.
  font_size_ = make_spin_box(kSmallestFontSize, kLargestFontSize);
  add_field(*layout, "Font size for text display:", font_size_, "UpDown1_0");
  interval_ = make_spin_box(1, kLargestIntervalSize);
  add_field(*layout, "Number of records to skip with the 'Next' menu item:", interval_,
            "UpDown1_1");

  // Radio buttons exclude each other only among those with the same parent, so this box is what
  // makes the two arrangements an either-or choice.
  auto* frame = new QGroupBox(QStringLiteral("Before-and-after review file"));
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* frame_layout = new QVBoxLayout(frame);
  arrangement_[0] = new QRadioButton(QStringLiteral("Original record above, changed record below"));
  arrangement_[1] =
      new QRadioButton(QStringLiteral("Original record on left, changed record on right"));
  // The index of a button is also the value of BeforeAndAfterView: 0 for above and below, 1 for
  // left and right. Changing the order would swap the meaning of settings already stored.
  for (std::size_t i = 0; i < arrangement_.size(); ++i) {
    arrangement_[i]->setObjectName(QStringLiteral("optBeforeAndAfter_%1").arg(i));
    frame_layout->addWidget(arrangement_[i]);
  }
  layout->addWidget(frame);
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildEmailTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  smtp_server_ = new QLineEdit;
  add_field(*layout, "SMTP server (required):", smtp_server_, "txtSmtpServer");
  port_number_ = new QLineEdit;
  add_field(*layout, "Port number (optional):", port_number_, "txtPortNumber");
  signon_ = new QLineEdit;
  add_field(*layout, "Signon (optional):", signon_, "txtSignon");
  password_ = new QLineEdit;
  // This changes only what is drawn; text() still returns the characters as typed, which Entries
  // relies on.
  password_->setEchoMode(QLineEdit::Password);
  password_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  add_field(*layout, "Password (optional):", password_, "txtPassword");
  sender_address_ = new QLineEdit;
  add_field(*layout, "Your complete e-mail address (required):", sender_address_,
            "txtEmailSenderAddress");
  display_name_ = new QLineEdit;
  add_field(*layout, "Your display name (required):", display_name_, "txtEmailDisplayName");
  scratch_folder_ = new QLineEdit;
  add_field(*layout,
            "Local folder for program to use for scratch files (required; must NOT contain any "
            "spaces):",
            scratch_folder_, "txtEmailScratchFolder");
  recipients_ = new QPlainTextEdit;
  recipients_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The Tab key moves on to the next field instead of entering a tab. Enter still starts a new
  // line, so the recipients can come back from Entries with line breaks in them.
  recipients_->setTabChangesFocus(true);
  recipients_->setFixedHeight(64);
  add_field(*layout,
            "Recipient(s) of e-mail reports (separate with semicolons and maybe spaces; at least "
            "one is required):",
            recipients_, "txtEMailRecipient");

  auto* note = new QLabel(QString::fromUtf8(kEmailNote));
  note->setObjectName(QStringLiteral("lblEmailNote"));
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  // A tab does not ask its page for the height of wrapped text at its width:
  // reserve it, at the width of the widest caption.
  layout->activate();
  // The note is measured before it joins the layout, so the width comes from the captions and
  // boxes alone.
  note->setMinimumHeight(note->heightForWidth(page->minimumSizeHint().width()));
  layout->addWidget(note);
  layout->addStretch(1);
  return page;
}

void OptionsDialog::Fill(const OptionsValues& settings) {
  smtp_server_->setText(ToQString(settings.SmtpServer));
  port_number_->setText(ToQString(settings.PortNumber));
  signon_->setText(ToQString(settings.UserName));
  password_->setText(ToQString(settings.Password));
  sender_address_->setText(ToQString(settings.SenderAddress));
  display_name_->setText(ToQString(settings.DisplayName));
  scratch_folder_->setText(ToQString(settings.ScratchFolder));
  reports_->setText(ToQString(settings.Reports));
  recipients_->setPlainText(ToQString(settings.Recipients));
  font_size_->setValue(settings.FontSize);
  interval_->setValue(settings.IntervalSize);
  // The cast turns a negative number into a very large one, so the single comparison rejects -1 as
  // well as 2. For such a value the buttons stay as they were.
  const auto chosen = static_cast<std::size_t>(settings.BeforeAndAfterView);
  if (chosen < arrangement_.size()) arrangement_[chosen]->setChecked(true);
  // Each filling starts on the General tab, whichever tab was in front before.
  tabs_->setCurrentIndex(0);
}

OptionsValues OptionsDialog::Entries() const {
  OptionsValues entries;
  entries.SmtpServer = ToUtf8(smtp_server_->text());
  entries.PortNumber = ToUtf8(port_number_->text());
  entries.UserName = ToUtf8(signon_->text());
  entries.Password = ToUtf8(password_->text());
  entries.SenderAddress = ToUtf8(sender_address_->text());
  entries.DisplayName = ToUtf8(display_name_->text());
  entries.ScratchFolder = ToUtf8(scratch_folder_->text());
  entries.Reports = ToUtf8(reports_->text());
  entries.Recipients = ToUtf8(recipients_->toPlainText());
  entries.FontSize = font_size_->value();
  entries.IntervalSize = interval_->value();
  // Only the second button is asked, so with neither button chosen the answer is 0, above and
  // below.
  entries.BeforeAndAfterView = arrangement_[1]->isChecked() ? 1 : 0;
  return entries;
}

// The base reject() is left out because it would hide the dialog at once. QDialog sends both
// Escape and its close event through this method.
void OptionsDialog::reject() { emit cancelPressed(); }

}  // namespace marc::reviewapp::qt
