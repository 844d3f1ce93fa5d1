// The page a watch keeps current: the page a plain run makes, with a script
// that loads the sidecar beside it every period, and the sidecar itself,
// which hands the open page the new tables, findings and chart data. A page
// opened from disk may not fetch a neighbouring file, but it may load one as a
// script.
#pragma once

#include <string>

struct LivePage {
    std::wstring sidecarPath;  // PAGE.live.js
    std::string sidecarName;   // as the page names it, UTF-8
    int everySeconds = 10;
    std::string said;          // what happened at this update, in words; may be empty
};

// page with the loader put in front of its end.
std::string WithLoader(const std::string& page, const LivePage& live);

// The sidecar's script for page: the page's sections and its data.
std::string SidecarOf(const std::string& page, const LivePage& live);
