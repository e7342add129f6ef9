/*
 * Sends OziExplorer and Magellan requests to the window of kinds and the other formats to the
 * options window, and returns either answer in one form.
 */
#include "formats/export_options.h"

#include "formats/exchange/oziexport.h"
#include "formats/gis/savedxf.h"

std::optional<ExportOptions> Ask_Export_Options(const ExportRequest& request) {
  if (request.kind == ExportKind::OziExplorer || request.kind == ExportKind::Magellan) {
    const ExportChoiceMask kinds = Show_Export_Options(request.kind == ExportKind::Magellan ? 1 : 0);
    if (kinds <= 0) return std::nullopt;
    ExportOptions options;
    options.kinds = kinds;
    return options;
  }
  return Show_Export_Options_Window(request);
}
