/*
 * Checks the options and search dialogs on their own, without a main window. The tests look child
 * widgets up by object name, compare the captions, then pass values through Fill, the widgets and
 * Entries. The two dialogs end differently: the search dialog closes itself with a result, while
 * the options dialog only emits signals and leaves closing to its owner.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "reviewapp/qt/options_dialog.h"
#include "reviewapp/qt/qt_text.h"
#include "reviewapp/qt/search_dialog.h"

namespace marc::reviewapp::qt {
namespace {

// Several labels share the object name Label1, so they are collected as a list and compared in the
// order Qt returns them. The search goes through all descendants; labels with another name, such
// as lblEmailNote, stay out.
std::vector<std::string> LabelTexts(const QWidget& parent) {
  std::vector<std::string> texts;
  for (const QLabel* label : parent.findChildren<QLabel*>(QStringLiteral("Label1")))
    texts.push_back(ToUtf8(label->text()));
  return texts;
}

// A wrong name is reported together with that name. EXPECT is used because the function returns a
// value, and a fatal ASSERT can only stand in a function returning void.
template <typename Widget>
Widget* Child(const QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(QString::fromUtf8(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

TEST(OptionsDialog, HasTheTwoTabsTheirCaptionsAndButtons) {
  OptionsDialog dialog;
  EXPECT_EQ(ToUtf8(dialog.windowTitle()), "Tallyglass options");
  auto* tabs = Child<QTabWidget>(dialog, "SSTab1");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(ToUtf8(tabs->tabText(0)), "General");
  EXPECT_EQ(ToUtf8(tabs->tabText(1)), "E-mail");
  // Passing the page instead of the dialog keeps the labels of the other tab out of the list.
  EXPECT_EQ(LabelTexts(*tabs->widget(0)),
            (std::vector<std::string>{"Folder for reports:", "Font size for text display:",
                                      "Number of records to skip with the 'Next' menu item:"}));
  EXPECT_EQ(ToUtf8(Child<QGroupBox>(dialog, "Frame1")->title()), "Before-and-after review file");
  EXPECT_EQ(ToUtf8(Child<QRadioButton>(dialog, "optBeforeAndAfter_0")->text()),
            "Original record above, changed record below");
  EXPECT_EQ(ToUtf8(Child<QRadioButton>(dialog, "optBeforeAndAfter_1")->text()),
            "Original record on left, changed record on right");
  EXPECT_EQ(LabelTexts(*tabs->widget(1)),
            (std::vector<std::string>{
                "SMTP server (required):", "Port number (optional):", "Signon (optional):",
                "Password (optional):", "Your complete e-mail address (required):",
                "Your display name (required):",
                "Local folder for program to use for scratch files (required; must NOT contain "
                "any spaces):",
                "Recipient(s) of e-mail reports (separate with semicolons and maybe spaces; at "
                "least one is required):"}));
  EXPECT_EQ(ToUtf8(Child<QLabel>(dialog, "lblEmailNote")->text()),
            "Items marked 'required' are required if you wish the program to e-mail a report.  "
            "Items marked 'optional' are not required by this program.  'Optional' items may "
            "however be required by your local SMTP environment.");
  // The ampersand marks the mnemonic letter and is part of the text Qt returns.
  EXPECT_EQ(ToUtf8(Child<QPushButton>(dialog, "Command1_0")->text()), "&OK");
  EXPECT_EQ(ToUtf8(Child<QPushButton>(dialog, "Command1_1")->text()), "&Cancel");

  // These limits are also what Fill and typed values are held to, as the tests below show.
  auto* font_size = Child<QSpinBox>(dialog, "UpDown1_0");
  EXPECT_EQ(font_size->minimum(), 8);
  EXPECT_EQ(font_size->maximum(), 36);
  auto* interval = Child<QSpinBox>(dialog, "UpDown1_1");
  EXPECT_EQ(interval->minimum(), 1);
  EXPECT_EQ(interval->maximum(), 1000);
  EXPECT_EQ(Child<QLineEdit>(dialog, "txtPassword")->echoMode(), QLineEdit::Password);
}

// Each edited widget must show up in Entries and each untouched one must give back what Fill put
// there. Texts pass through as typed: the blanks around the reports folder are still present, so
// trimming is left to the caller.
TEST(OptionsDialog, ShowsTheSettingsAndGivesBackWhatWasTyped) {
  OptionsValues settings;
  settings.SmtpServer = "smtp.example.org";
  settings.PortNumber = "587";
  settings.UserName = "cataloguer";
  settings.Password = "s3cret";
  settings.SenderAddress = "reviewer@example.org";
  // The name holds a two-byte UTF-8 character, so a conversion through another encoding would show
  // here.
  settings.DisplayName = "Zo\xC3\xAB Review";
  settings.ScratchFolder = "/tmp/scratch/";
  settings.Recipients = "a@example.org; b@example.org";
  settings.Reports = "/home/me/reports/";
  settings.FontSize = 24;
  settings.IntervalSize = 10;
  settings.BeforeAndAfterView = 0;

  OptionsDialog dialog;
  dialog.Fill(settings);
  EXPECT_EQ(ToUtf8(Child<QLineEdit>(dialog, "txtEmailDisplayName")->text()), "Zo\xC3\xAB Review");
  EXPECT_EQ(ToUtf8(Child<QLineEdit>(dialog, "txtPassword")->text()), "s3cret");
  EXPECT_EQ(Child<QSpinBox>(dialog, "UpDown1_0")->value(), 24);
  EXPECT_EQ(Child<QSpinBox>(dialog, "UpDown1_1")->value(), 10);
  EXPECT_TRUE(Child<QRadioButton>(dialog, "optBeforeAndAfter_0")->isChecked());

  Child<QLineEdit>(dialog, "txtFolderForReports")->setText(QStringLiteral("  /srv/reports  "));
  Child<QPlainTextEdit>(dialog, "txtEMailRecipient")->setPlainText(QStringLiteral("c@example.org"));
  // Radio buttons in one group exclude each other, so checking this one clears the choice that
  // Fill made from BeforeAndAfterView 0.
  Child<QRadioButton>(dialog, "optBeforeAndAfter_1")->setChecked(true);
  Child<QSpinBox>(dialog, "UpDown1_0")->setValue(40);  // kept within its range

  const OptionsValues entries = dialog.Entries();
  EXPECT_EQ(entries.Reports, "  /srv/reports  ");
  EXPECT_EQ(entries.Recipients, "c@example.org");
  EXPECT_EQ(entries.SmtpServer, "smtp.example.org");
  EXPECT_EQ(entries.Password, "s3cret");
  EXPECT_EQ(entries.BeforeAndAfterView, 1);
  EXPECT_EQ(entries.FontSize, 36);
  EXPECT_EQ(entries.IntervalSize, 10);
}

// Escape and the close box count as Cancel, which makes three cancels with the button itself. None
// of the four actions hides the dialog, so the owner can refuse the entries and keep what was
// typed on screen.
TEST(OptionsDialog, ButtonsEscapeAndCloseOnlyReportTheChoice) {
  OptionsDialog dialog;
  dialog.show();
  int ok = 0;
  int cancel = 0;
  QObject::connect(&dialog, &OptionsDialog::okPressed, [&ok] { ++ok; });
  QObject::connect(&dialog, &OptionsDialog::cancelPressed, [&cancel] { ++cancel; });
  Child<QPushButton>(dialog, "Command1_0")->click();
  Child<QPushButton>(dialog, "Command1_1")->click();
  dialog.reject();  // Escape
  // close() returns false when the close event is ignored.
  EXPECT_FALSE(dialog.close());  // the close box
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 3);
  EXPECT_TRUE(dialog.isVisible());
}

// Settings can hold numbers outside the spin boxes' ranges. They come back as the nearest limit,
// 5000 as 1000 and 2 as 8, so merely opening and confirming the dialog changes such a value.
TEST(OptionsDialog, AnIntervalOutOfRangeIsHeldAtItsLimit) {
  OptionsValues settings;
  settings.IntervalSize = 5000;
  settings.FontSize = 2;
  OptionsDialog dialog;
  dialog.Fill(settings);
  EXPECT_EQ(dialog.Entries().IntervalSize, 1000);
  EXPECT_EQ(dialog.Entries().FontSize, 8);
}

TEST(SearchDialog, HasItsCaptionLabelsAndButtons) {
  SearchDialog dialog;
  EXPECT_EQ(ToUtf8(dialog.windowTitle()), "Search within BNA file");
  EXPECT_EQ(LabelTexts(dialog),
            (std::vector<std::string>{
                "Tag, tags or tag group (optional; separate with spaces)",
                "Subfield code (optional)",
                "Text to find (match will forgive upper/lowercase but cannot forgive punctuation)"}));
  EXPECT_EQ(ToUtf8(Child<QPushButton>(dialog, "Command1_0")->text()), "&OK");
  EXPECT_EQ(ToUtf8(Child<QPushButton>(dialog, "Command1_1")->text()), "&Cancel");
}

// The trailing blank typed after the name must survive, because it is part of the text to find.
// Fields that were not touched return what Fill set.
TEST(SearchDialog, GivesBackTheEntriesAsTyped) {
  SearchDialog dialog;
  dialog.Fill({"6xx 245", "a", "Smith"});
  dialog.show();
  // The literal uses Unicode escapes while the expected value below spells the same letters as
  // UTF-8 bytes, so the check covers the conversion too.
  Child<QLineEdit>(dialog, "txtSearchText")->setText(QStringLiteral("Dvo\u0159\u00e1k "));
  Child<QPushButton>(dialog, "Command1_0")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const SearchRequest entries = dialog.Entries();
  EXPECT_EQ(entries.tags, "6xx 245");
  EXPECT_EQ(entries.subfield_code, "a");
  EXPECT_EQ(entries.text, "Dvo\xC5\x99\xC3\xA1k ");
  // Accepting hid the dialog, so it is shown again before Cancel is tried.
  dialog.show();
  Child<QPushButton>(dialog, "Command1_1")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace marc::reviewapp::qt
