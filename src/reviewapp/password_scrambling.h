#pragma once

#include <string>
#include <string_view>

// The e-mail password is kept in the settings file as a row of numbers rather
// than in clear. This is a disguise against a glance over the shoulder, not
// encryption.
namespace marc::reviewapp {

// The stored form of `password` (blanks at its ends removed): one number per
// coded character, shifted by 5 up and down in turn, with a length marker
// before the fifth; a password under 10 characters is filled up to 10 from a
// key string that `counter` chooses, one over 10 gets " FC" at the end.
// `counter` (0 at the start of a run) steps 1 to 9 and then starts again.
// "" for "", and the counter does not move.
std::string ScramblePassword(std::string_view password, int& counter);

// The password that ScramblePassword stored. A value that does not look
// scrambled (not a digit at both ends, or no blank) is a password typed in
// clear and comes back exactly as given; so does a scrambled-looking value
// whose numbers cannot be read back into characters.
std::string UnscramblePassword(std::string_view stored);

}  // namespace marc::reviewapp
