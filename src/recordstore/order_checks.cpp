#include "recordstore/order_checks.h"

#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {

void AddTagToSfdsOutOfOrder(std::string& list, std::string_view tag, bool trim) {
  if (list.find(tag) != std::string::npos) return;
  // The first tag of a list trimmed is the tag trimmed. (A tag viewing into
  // the list, empty, was found above.)
  if (trim && list.empty()) {
    list.assign(TrimBlanks(tag));
    return;
  }
  list.append(" ").append(tag);
  if (!trim) return;
  // Trimmed in place: the blanks go from the end, then from the front.
  const std::size_t last = list.find_last_not_of(' ');
  if (last == std::string::npos) {
    list.clear();
    return;
  }
  list.erase(last + 1);
  list.erase(0, list.find_first_not_of(' '));
}

}  // namespace marc::recordstore
