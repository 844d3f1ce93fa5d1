// QuorvexReport --watch: the page written as a plain run writes it, then kept
// current every period from what each log gained at its head, until the
// console is closed or Ctrl+C is pressed; then the page a plain run makes is
// left in its place.
#pragma once

#include <string>
#include <vector>

struct WatchRequest {
    std::vector<std::wstring> logs; // full paths
    std::wstring pagePath;          // empty: beside the (first) log
    int everySeconds = 10;
    bool open = true;
};

// The exit code: 0 once closed with the page written, 1 when the first page could not be made.
int RunWatch(const WatchRequest& request);
