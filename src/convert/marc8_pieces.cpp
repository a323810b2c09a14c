// The pieces of an 8-bit MARC text by the graphic sets they are read in.

#include "convert/marc8_pieces.h"

#include "convert/convert_internal.h"

namespace marc::convert {

std::vector<Marc8Piece> Marc8Pieces(std::string_view text) {
  std::vector<Marc8Piece> pieces;
  Marc8Codes current;
  while (!text.empty()) {
    std::string_view piece;
    std::string_view escape;
    Marc8Codes next;
    CutPiece(text, piece, escape, current, next);
    pieces.push_back({piece, current.g0 == "s", IsLatinG1(current.g1), escape, current.g0, current.g1});
    current = std::move(next);
  }
  return pieces;
}

}  // namespace marc::convert
