#pragma once

// What the files of the cataloguing rules share. Each rule keeps its pure
// functions in a header of its own, listed here one per line, sorted.

#include "rules/date_sort_keys.h"
#include "rules/heading_sort_keys.h"
#include "rules/live_subfields.h"
#include "rules/numbering_patterns.h"
#include "rules/roman_numerals.h"
#include "rules/rule_text.h"
#include "rules/series_numbering_key.h"
#include "rules/series_treatment.h"
#include "rules/series_vocabulary.h"
#include "rules/standard_numbers.h"
#include "rules/thesis_note.h"
