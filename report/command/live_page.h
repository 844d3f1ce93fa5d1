// The page a watch keeps current: the page a plain run makes, with a script
// that loads the sidecar beside it every period, and the sidecar itself,
// which hands the open page the new tables, findings and chart data. A page
// opened from disk may not fetch a neighbouring file, but it may load one as a
// script. Beside the sidecar stands its stamp, which the page loads first,
// and the change from the sidecar before, which a page that holds that one
// loads in its place.
#pragma once

#include <string>

#include "report/command/sidecar_delta.h"

struct LivePage {
    std::wstring sidecarPath;  // PAGE.live.js
    std::string sidecarName;   // as the page names it, UTF-8
    int everySeconds = 10;
    std::string said;          // what happened at this update, in words; may be empty
    // What the sidecar in place hands the page, and its stamp; none before the first. The next change is from it.
    SidecarText base;
    std::string baseStamp;
};

// The scripts an update writes for page: the whole sidecar (its sections, its data and the stamp of
// both), the change from live's base (empty where there is none), and the stamp beside them, which
// names both the whole's stamp and the base the change is from. text and stamp are the next base.
struct Sidecars {
    std::string whole, change, stampScript;
    SidecarText text;
    std::string stamp;
};
Sidecars SidecarsOf(const std::string& page, const LivePage& live);

// page with the loader put in front of its end.
std::string WithLoader(const std::string& page, const LivePage& live);

// The stamp beside the sidecar: a few bytes the open page loads every period, and the sidecar only
// where its stamp is not the one it shows; so a period in which nothing came in costs it nothing.
std::wstring StampBeside(const std::wstring& sidecarPath);
// The change from the sidecar before: what a page that holds that one loads in this one's place.
std::wstring ChangeBeside(const std::wstring& sidecarPath);
