#pragma once

// What a shared build of the library lets its users see. The library is
// compiled with hidden visibility, so only what carries MARC_API (the record
// object, the character object and the error type) is exported; everything
// else stays inside. In the static library the mark changes nothing.
#if defined(__GNUC__) || defined(__clang__)
#define MARC_API __attribute__((visibility("default")))
#else
#define MARC_API
#endif
