#include "recordstore/order_checks.h"

namespace marc::recordstore {

void AddTagToSfdsOutOfOrder(std::string& list, std::string_view tag, bool trim) {
  if (list.find(tag) != std::string::npos) return;
  list.append(" ").append(tag);
  if (!trim) return;
  const std::size_t first = list.find_first_not_of(' ');
  if (first == std::string::npos) {
    list.clear();
    return;
  }
  list = list.substr(first, list.find_last_not_of(' ') - first + 1);
}

}  // namespace marc::recordstore
