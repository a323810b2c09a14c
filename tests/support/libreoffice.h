#pragma once

// LibreOffice as an outside reader of RTF in the tests: the command that
// converts documents to text, and its text read back as the document holds it.

#include <filesystem>
#include <string>
#include <string_view>

namespace marc::testing {

// Text as LibreOffice's text export writes it back to plain blanks: the
// export writes each blank of a run of two or more as U+2006 (six-per-em
// space) and a blank, where the document holds plain blanks.
inline std::string LibreOfficeBlanksAsRead(std::string_view text) {
  constexpr std::string_view kExportedBlank = "\xE2\x80\x86 ";
  std::string blanks;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, kExportedBlank.size()) == kExportedBlank) {
      blanks += ' ';
      pos += kExportedBlank.size();
    } else {
      blanks += text[pos++];
    }
  }
  return blanks;
}

// The shell command that has LibreOffice convert the RTF documents `inputs`
// (a pattern relative to `dir`) to UTF-8 text in `out`, with a profile of
// its own in `dir`, so that no other LibreOffice running keeps it; its
// messages go to `dir`/convert.log.
inline std::string LibreOfficeToTextCommand(const std::filesystem::path& dir, const std::string& inputs,
                                            const std::filesystem::path& out) {
  return "cd '" + dir.string() + "' && soffice '-env:UserInstallation=file://" + (dir / "profile").string() +
         "' --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" + out.string() + "' " + inputs +
         " > convert.log 2>&1";
}

}  // namespace marc::testing
