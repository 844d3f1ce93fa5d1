// What changed between two sidecars' contents, for a page that holds the
// first: of each line's buckets at each level only those from the first that
// changed, and of the page's sections only those whose text changed. Works on
// the page's own text, so what the page builds from it is what a reload shows.
#pragma once

#include <string>

// What one sidecar hands the page: the sections before the data, and the data's JSON.
struct SidecarText {
    std::string sections, data;
};

// The data of now as a change to before, JSON; empty where before cannot be built on (not the page's
// form), and the page then takes the whole.
std::string DataChange(const std::string& before, const std::string& now);

// The sections of now as a change to before: "parts":[...] with null for a part the page holds
// already, the rows that changed of a part that changed only in rows of its table, else the part; or
// "html":"..." (the sections whole) where the two are not made of the same parts.
std::string SectionsChange(const std::string& before, const std::string& now);
