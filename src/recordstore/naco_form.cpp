/*
 * Decides from a field's context which punctuation may outlive normalization, lets those marks
 * past the judge character by character, then drops some again by their position in the finished
 * form. Text that is not UTF-8 gets no exceptions, so the later position tests leave it alone.
 */
#include "recordstore/naco_form.h"

#include "recordstore/comparison_8bit.h"

namespace marc::recordstore {

NacoExceptions NacoExceptionsFor(bool utf8, std::string_view scheme, std::string_view format,
                                 std::string_view tag, std::string_view code) {
  NacoExceptions exceptions;
  if (!utf8 || scheme != "P" || tag.empty()) return exceptions;
  const char group = tag[0];
  bool heading = false;
  if (format == "A") heading = group == '1' || group == '4' || group == '5';
  else if (format == "B") heading = std::string_view("124678").find(group) != std::string_view::npos;
  if (!heading) return exceptions;
  exceptions.keep_first_comma = code == "a";
  // The early return for an empty tag keeps substr(1) from throwing.
  exceptions.keep_hyphens = code == "d" && tag.substr(1) == "00";
  return exceptions;
}

std::string NormStringNaco(const TextPath& path, std::string_view text, bool trim,
                           std::string_view scheme, std::string_view format,
                           std::string_view tag, std::string_view code) {
  const NacoExceptions keep = NacoExceptionsFor(path.utf8, scheme, format, tag, code);
  std::string form;
  if (path.utf8) {
    bool comma_kept = false;
    for (std::size_t p = 0; p < text.size();) {
      const std::string_view ch = Utf8CharAt(text, p);
      // Only one comma takes this branch; later ones go through Norm.
      if (ch == "," && keep.keep_first_comma && !comma_kept) {
        form += ',';
        comma_kept = true;
      } else if (ch == "-" && keep.keep_hyphens) {
        form += '-';
      } else {
        form += path.judge->Norm(ch, scheme);
      }
      p += Utf8LeadLength(static_cast<unsigned char>(text[p]));
    }
    form = FoldBlanks(form, trim);
  } else {
    form = NormString8Bit(text, path.set_letter, trim);
  }
  if (keep.keep_first_comma && !form.empty() && form.back() == ',') form.pop_back();
  // Hyphens stay only if one stands at either end: 1950- is kept, but 1950-1990 becomes 1950 1990.
  if (keep.keep_hyphens && !form.empty() && form.front() != '-' && form.back() != '-') {
    for (char& c : form) {
      if (c == '-') c = ' ';
    }
  }
  // Dropping the comma or blanking hyphens can leave outer or doubled blanks, so the form is
  // folded again.
  return FoldBlanks(form, true);
}

}  // namespace marc::recordstore
