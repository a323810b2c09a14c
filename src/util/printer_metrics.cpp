/*
 * Keeps one process-wide pointer to the metrics in use and falls back to a built-in fixed-pitch
 * object while that pointer is null.
 */
#include "util/printer_metrics.h"

namespace marc::util {
namespace {

const PrinterMetrics*& installed_metrics() {
  static const PrinterMetrics* metrics = nullptr;
  return metrics;
}

}  // namespace

double PrinterMetrics::TextWidth(std::string_view text) const {
  double cells = 0;
  // Continuation octets (binary 10xxxxxx) are skipped, so the two octets C3 A9 count as one cell
  // and measure 120.
  for (const char octet : text)
    if ((static_cast<unsigned char>(octet) & 0xC0) != 0x80) ++cells;
  return cells * kDefaultCharacterWidth;
}

const PrinterMetrics& CurrentPrinterMetrics() {
  static const PrinterMetrics default_metrics;
  const PrinterMetrics* metrics = installed_metrics();
  return metrics != nullptr ? *metrics : default_metrics;
}

const PrinterMetrics* SetPrinterMetrics(const PrinterMetrics* metrics) {
  const PrinterMetrics* previous = installed_metrics();
  installed_metrics() = metrics;
  return previous;
}

}  // namespace marc::util
