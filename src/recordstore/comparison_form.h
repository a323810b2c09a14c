#pragma once

#include <string_view>

namespace marc::recordstore {

// True when the comparison form of `input` (trimmed, scheme "V") is "TRUE",
// "YES", "Y", "T", "1" or "-1"; every yes/no setting is read through it.
bool IsTrue(std::string_view input);

}  // namespace marc::recordstore
