#pragma once

// A warning GCC gives where the code is right, silenced for the statements
// between MARC_FALSE_WARNING_OFF("-Wname") and MARC_FALSE_WARNING_ON and
// nowhere else; other compilers see nothing. Each use says why it is false.
//
// The common one: GCC 12, optimizing, inlines std::string's copy into some
// of our assignments, replacements and concatenations and then warns of a
// copy of some 2^63 octets that would overlap itself (-Wrestrict), or of a
// short string's octets read before they are set (-Wmaybe-uninitialized):
// its ranges for the sizes are wrong, not the code.
#if defined(__GNUC__) && !defined(__clang__)
#define MARC_FALSE_WARNING_PRAGMA(text) _Pragma(#text)
#define MARC_FALSE_WARNING_OFF(warning) \
  _Pragma("GCC diagnostic push") MARC_FALSE_WARNING_PRAGMA(GCC diagnostic ignored warning)
#define MARC_FALSE_WARNING_ON _Pragma("GCC diagnostic pop")
#else
#define MARC_FALSE_WARNING_OFF(warning)
#define MARC_FALSE_WARNING_ON
#endif
