#pragma once

// Comparison forms of whole fields: the subfields that make up a heading or
// title, each in its comparison form ("V") or NACO form ("P", "Q").

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::recordstore {

// The subfield codes that take part in the comparison form of `tag` in
// records of `format_letter`.
std::string ListSubfieldsForNormalization(std::string_view format_letter, std::string_view tag);

// The comparison form of a field from its tag, indicators and text. Under
// "V" (and any letter but "P" and "Q") the forms of the taking-part
// subfields joined by blanks; under "P" and "Q" delimiter, code and NACO form
// of each, with the first comma of $a kept ("Q": only in personal names of
// authority and bibliographic records). Subfields before the first $a are
// left out and $a loses its nonfiling characters. `returned` receives the
// taking-part subfields as they were used (trimmed, nonfiling characters
// removed). The caller switches the judge's normalization scheme to "P" for
// "P" and "Q" so that delimiters survive the per-character forms.
std::string NormalizeWholeField(const TextPath& path, std::string_view scheme,
                                std::string_view format_letter, std::string_view tag,
                                std::string_view indicators, std::string_view input,
                                std::string& returned);

// The scheme the record object's NormalizationScheme takes while a whole
// field is normalized under `scheme`: "P" for "P" and "Q", else "V".
std::string_view WholeFieldObjectScheme(std::string_view scheme);

}  // namespace marc::recordstore
