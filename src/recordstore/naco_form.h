#pragma once

// The NACO comparison form of one subfield's text: the comparison form,
// except that in heading fields the first comma of $a, and the hyphens of an
// open date in a personal name's $d, survive.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::recordstore {

struct NacoExceptions {
  bool keep_first_comma = false;
  bool keep_hyphens = false;
};

// Which exceptions apply: only for UTF-8 text under the scheme "P", in the
// heading fields of authority ("A": 1XX, 4XX, 5XX) and bibliographic ("B":
// 1XX, 2XX, 4XX, 6XX, 7XX, 8XX) records; the comma for $a, the hyphens for
// $d of an X00 field.
NacoExceptions NacoExceptionsFor(bool utf8, std::string_view scheme, std::string_view format,
                                 std::string_view tag, std::string_view code);

// The NACO form of `text` along `path`. Always trimmed and folded in the
// end; `trim` matters only for a comma or hyphen before a trailing blank.
std::string NormStringNaco(const TextPath& path, std::string_view text, bool trim,
                           std::string_view scheme, std::string_view format,
                           std::string_view tag, std::string_view code);

}  // namespace marc::recordstore
