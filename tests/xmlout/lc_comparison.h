#pragma once

// Comparison of one of our documents with what one of LC's stylesheets makes
// of our MARCXML of the same record: element by element (leaf elements by
// local name and text, and the authority and type attributes), every
// difference to be explained by a row of a table.

#include <filesystem>
#include <span>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::testing {

enum class Side { kOurs, kLc };

enum class Relation {
  kAny,                  // every such element differs by design
  kWordsWithinOther,     // its words, in order, lie within one element named in `other` on the
                         // other side, or that element's words within its own
  kWordsInOther,         // its words, in order, lie within one element named in `other` on the
                         // other side (that side holds at least what it holds)
  kWordsWithinAllOther,  // each of its words is a word of the elements named in `other` on the
                         // other side, taken together
  kLiteral,              // its text is `other`
  kRecordHasTag,         // the record has a field whose tag `other` lists
  kFromTags,             // its text comes from fields whose tags `other` lists
  kSameLetters,          // its letters and digits are those of an element named in `other` on
                         // the other side (they differ in blanks and punctuation only)
};

struct Explanation {
  Side side;
  const char* element;  // local name; "name@type" for an attribute
  Relation relation;
  const char* other;    // blank-separated element names or tags
  const char* reason;
};

// The differences that no row explains, one a line ("" when none). Runs
// xsltproc with `stylesheet` on the record's MARCXML.
std::string UnexplainedDifferences(Utf8MarcRecordClass& record, int form,
                                   const std::filesystem::path& stylesheet,
                                   std::span<const Explanation> explanations);

}  // namespace marc::testing
