#pragma once

#include <string_view>

// What the library asks of the printer: the width of the printable page and
// the printed width of a text in the printer's font, both in one unit. The
// desktop program may install metrics of a real printer; the default ones
// stand for a fixed-pitch font on a letter page.
namespace marc::util {

class PrinterMetrics {
 public:
  virtual ~PrinterMetrics() = default;
  // The default: 6.5 inches of Courier at 10 points, in twips (1/1440 inch),
  // each character 120 twips wide; so 78 characters fit a line.
  virtual double PageWidth() const { return kDefaultPageWidth; }
  // Each UTF-8 character (each octet that is not a continuation octet)
  // takes one cell of the fixed pitch.
  virtual double TextWidth(std::string_view text) const;

  static constexpr double kDefaultPageWidth = 9360;
  static constexpr double kDefaultCharacterWidth = 120;
};

// The installed metrics (the default ones when none is installed).
const PrinterMetrics& CurrentPrinterMetrics();

// Installs `metrics` (nullptr restores the default) and returns the metrics
// it replaced (nullptr for the default). The caller keeps `metrics` alive
// while it is installed.
const PrinterMetrics* SetPrinterMetrics(const PrinterMetrics* metrics);

}  // namespace marc::util
