// What the report's page carries besides its data: the charting library
// (uPlot, pinned in report/CMakeLists.txt) with its licence, and the page's
// own script and style sheet, all UTF-8 and made into a source at build time.
#pragma once

namespace page_assets {

extern const char kUplotJs[];
extern const char kUplotCss[];
extern const char kUplotLicence[];
extern const char kChartJs[];
extern const char kPageCss[];
// Loaded only into a page a watch keeps current.
extern const char kLiveJs[];

} // namespace page_assets
