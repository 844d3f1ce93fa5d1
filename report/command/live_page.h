// The page a watch keeps current: the page a plain run makes, with a script
// that loads the sidecar beside it every period, and the sidecar itself,
// which hands the open page the new tables, findings and chart data. A page
// opened from disk may not fetch a neighbouring file, but it may load one as a
// script. Beside the sidecar stands its stamp, which the page loads first.
#pragma once

#include <string>

struct LivePage {
    std::wstring sidecarPath;  // PAGE.live.js
    std::string sidecarName;   // as the page names it, UTF-8
    int everySeconds = 10;
    std::string said;          // what happened at this update, in words; may be empty
};

// The sidecar's script for page: the page's sections and its data, and the stamp of both.
std::string SidecarOf(const std::string& page, const LivePage& live);

// page with the loader put in front of its end.
std::string WithLoader(const std::string& page, const LivePage& live);

// The stamp beside the sidecar: a few bytes the open page loads every period, and the sidecar only
// where its stamp is not the one it shows; so a period in which nothing came in costs it nothing.
std::wstring StampBeside(const std::wstring& sidecarPath);
std::string StampOf(const std::string& sidecar);
