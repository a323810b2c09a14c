// Prints what the library can do so far.
#include <iostream>

#include "util/clock.h"

int main() {
  std::cout << "Tallyglass record library\n";
  std::cout << "Local time: " << marc::util::FormatTime(marc::util::Now(), "yyyymmdd hh:nn:ss") << "\n";
  return 0;
}
