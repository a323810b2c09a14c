#pragma once

// The switches that decide whether a field or subfield added out of order is
// moved into place or only reported, and the list of fields whose subfields
// were found out of order.

#include <string>
#include <string_view>

namespace marc::recordstore {

struct OrderSwitches {
  bool test_field_order = true;     // TestFieldOrder
  bool test_subfield_order = true;  // TestSubfieldOrder
  bool make_no_change = false;      // MakeNoChange
};

// True when a field found out of place is moved into place.
inline bool MovesFieldsIntoPlace(const OrderSwitches& s) {
  return s.test_field_order && !s.make_no_change;
}

// True when a subfield found out of order is moved into place.
inline bool MovesSubfieldsIntoPlace(const OrderSwitches& s) {
  return s.test_subfield_order && !s.make_no_change;
}

// Subfields with this code are moved like any other but never reported.
inline bool IsReportedSubfieldCode(std::string_view code) { return code != "w"; }

// Appends a blank and `tag` to `list` unless the list already holds the tag's
// text; with `trim`, the list then loses the blanks at both ends.
void AddTagToSfdsOutOfOrder(std::string& list, std::string_view tag, bool trim);

}  // namespace marc::recordstore
