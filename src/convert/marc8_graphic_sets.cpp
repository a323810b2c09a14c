// The pieces of an 8-bit MARC text by the graphic sets they are read in.

#include "convert/marc8_graphic_sets.h"

#include "convert/convert_internal.h"

namespace marc::convert {

std::vector<Marc8Piece> Marc8Pieces(std::string_view text) {
  std::vector<Marc8Piece> pieces;
  ForEachPiece(text, [&pieces](std::string_view piece, const Marc8Codes& codes, std::string_view escape,
                               const Marc8Codes&) {
    pieces.push_back({piece, codes.g0 == "s", IsLatinG1(codes.g1), escape, codes.g0, codes.g1});
  });
  return pieces;
}

}  // namespace marc::convert
