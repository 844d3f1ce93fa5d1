// The data is read only as far as its form: objects and arrays of them are
// walked, an array of plain figures is kept as its text, and two of them are
// compared figure by figure on their text, so a line's columns of buckets are
// never taken apart into figures.
#include "report/command/sidecar_delta.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "report/page/page_text.h"

namespace {

// A value's place in the text: an object's members, an array's items where they are objects or
// arrays; an array of plain figures has no items, only its text.
struct JsonValue {
    size_t from = 0, to = 0;
    bool object = false, plainArray = false;
    std::vector<std::pair<std::string, JsonValue>> members;
    std::vector<JsonValue> items;
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    bool Read(JsonValue& value)
    {
        Skip();
        if (at_ >= text_.size())
            return false;
        value.from = at_;
        const char c = text_[at_];
        const bool read = c == '{' ? Object(value) : c == '[' ? Array(value) : c == '"' ? String() : Plain();
        value.to = at_;
        return read;
    }

    bool AtEnd()
    {
        Skip();
        return at_ == text_.size();
    }

private:
    void Skip()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }

    bool String()
    {
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] == '\\')
                ++at_;
            else if (text_[at_] == '"')
                return ++at_, true;
        }
        return false;
    }

    bool Plain()
    {
        const size_t from = at_;
        while (at_ < text_.size() && std::string(",]} \n\r\t").find(text_[at_]) == std::string::npos)
            ++at_;
        return at_ > from;
    }

    bool Object(JsonValue& value)
    {
        value.object = true;
        ++at_;
        for (Skip(); at_ < text_.size() && text_[at_] != '}';) {
            const size_t key = at_;
            if (text_[at_] != '"' || !String())
                return false;
            std::string name = text_.substr(key + 1, at_ - key - 2);
            Skip();
            if (at_ >= text_.size() || text_[at_++] != ':')
                return false;
            value.members.emplace_back(std::move(name), JsonValue());
            if (!Read(value.members.back().second) || !Separator('}'))
                return false;
        }
        return at_ < text_.size() && text_[at_++] == '}';
    }

    bool Array(JsonValue& value)
    {
        ++at_;
        Skip();
        if (at_ < text_.size() && text_[at_] != '{' && text_[at_] != '[') {
            // Plain figures (and strings, where a ']' may stand inside one).
            value.plainArray = true;
            while (at_ < text_.size() && text_[at_] != ']')
                if (!(text_[at_] == '"' ? String() : (++at_, true)))
                    return false;
            return at_ < text_.size() && text_[at_++] == ']';
        }
        while (at_ < text_.size() && text_[at_] != ']') {
            value.items.emplace_back();
            if (!Read(value.items.back()) || !Separator(']'))
                return false;
        }
        return at_ < text_.size() && text_[at_++] == ']';
    }

    // After a member or an item: a comma, or the close left for the caller.
    bool Separator(char close)
    {
        Skip();
        if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            Skip();
            return true;
        }
        return at_ < text_.size() && text_[at_] == close;
    }

    const std::string& text_;
    size_t at_ = 0;
};

// The texts both sides of a comparison are read from.
struct Sides {
    const std::string& before;
    const std::string& now;
};

std::string TextOf(const std::string& text, const JsonValue& v)
{
    return text.substr(v.from, v.to - v.from);
}

const JsonValue* MemberOf(const JsonValue& object, const std::string& key)
{
    for (const auto& member : object.members)
        if (member.first == key)
            return &member.second;
    return nullptr;
}

// The figures of a plain array, without its brackets.
std::string FiguresOf(const std::string& text, const JsonValue& v)
{
    return text.substr(v.from + 1, v.to - v.from - 2);
}

// How many figures from the first the two lists share.
size_t SharedFigures(const std::string& a, const std::string& b)
{
    const size_t shorter = std::min(a.size(), b.size());
    size_t at = 0, commas = 0;
    for (; at < shorter && a[at] == b[at]; ++at)
        commas += a[at] == ',';
    // A figure ends at its comma or at the end of its list.
    const bool aEnds = at == a.size() || a[at] == ',', bEnds = at == b.size() || b[at] == ',';
    return at == 0 && (a.empty() || b.empty()) ? 0 : commas + (aEnds && bEnds ? 1 : 0);
}

// The figures from the index'th on.
std::string FiguresFrom(const std::string& figures, size_t index)
{
    size_t at = 0;
    for (size_t k = 0; k < index; ++k) {
        const size_t comma = figures.find(',', at);
        if (comma == std::string::npos)
            return std::string();
        at = comma + 1;
    }
    return figures.substr(at);
}

bool SameForm(const JsonValue& a, const JsonValue& b)
{
    if (!a.object || !b.object || a.members.size() != b.members.size())
        return false;
    for (size_t i = 0; i < a.members.size(); ++i)
        if (a.members[i].first != b.members[i].first || a.members[i].second.plainArray != b.members[i].second.plainArray)
            return false;
    return true;
}

// One level of buckets as a change: "from", the first bucket that differs, and each column's figures
// from it; from 0 where the level is new, or begins or is cut otherwise.
std::string LevelChange(const Sides& sides, const JsonValue* before, const JsonValue& now)
{
    size_t from = 0;
    if (before && SameForm(*before, now)) {
        from = SIZE_MAX;
        for (size_t i = 0; i < now.members.size(); ++i) {
            const JsonValue &b = before->members[i].second, &n = now.members[i].second;
            if (n.plainArray)
                from = std::min(from, SharedFigures(FiguresOf(sides.before, b), FiguresOf(sides.now, n)));
            else if (TextOf(sides.before, b) != TextOf(sides.now, n))
                from = 0;
        }
    }
    std::string change = "{\"from\":" + std::to_string(from == SIZE_MAX ? 0 : from);
    for (const auto& member : now.members)
        change += ",\"" + member.first + "\":" +
                  (member.second.plainArray ? "[" + FiguresFrom(FiguresOf(sides.now, member.second), from) + "]"
                                            : TextOf(sides.now, member.second));
    return change + "}";
}

// A line as a change to the line of its name before: its levels and its clock hours as changes, the
// rest as it stands.
std::string LineChange(const Sides& sides, const JsonValue& beforeLines, const JsonValue& now)
{
    const JsonValue* name = MemberOf(now, "name");
    const JsonValue* before = nullptr;
    for (const JsonValue& line : beforeLines.items) {
        const JsonValue* itsName = line.object ? MemberOf(line, "name") : nullptr;
        if (name && itsName && TextOf(sides.before, *itsName) == TextOf(sides.now, *name))
            before = &line;
    }
    const JsonValue* levelsBefore = before ? MemberOf(*before, "levels") : nullptr;
    std::string change;
    for (const auto& member : now.members) {
        change += (change.empty() ? "{\"" : ",\"") + member.first + "\":";
        if (member.first == "levels" && !member.second.plainArray) {
            std::string levels;
            for (size_t l = 0; l < member.second.items.size(); ++l)
                levels += (l ? ",\n" : "") +
                          LevelChange(sides, levelsBefore && l < levelsBefore->items.size() ? &levelsBefore->items[l] : nullptr,
                                      member.second.items[l]);
            change += "[" + levels + "]";
        } else if (member.first == "hourly" && member.second.object) {
            change += LevelChange(sides, before ? MemberOf(*before, "hourly") : nullptr, member.second);
        } else {
            change += TextOf(sides.now, member.second);
        }
    }
    return change + "}";
}

bool ReadWholly(const std::string& text, JsonValue& value)
{
    JsonReader reader(text);
    return reader.Read(value) && reader.AtEnd() && value.object;
}

// The sections as the page replaces them: its headline, its order, its findings, and after the
// picture of when, each heading with what follows it; empty where one of the first three is missing.
std::vector<std::string> PartsOf(const std::string& sections)
{
    std::vector<std::string> parts;
    const struct {
        const char* open;
        const char* close;
    } marks[] = {{"<p id=\"headline\"", "</p>\n"}, {"<table id=\"order\"", "</table>\n"}, {"<section id=\"findings\"", "</section>\n"}};
    for (const auto& mark : marks) {
        const size_t from = sections.find(mark.open), to = from == std::string::npos ? from : sections.find(mark.close, from);
        if (to == std::string::npos)
            return {};
        parts.push_back(sections.substr(from, to + strlen(mark.close) - from));
    }
    const std::string when = "<section id=\"when\">", whenEnd = "</section>\n";
    const size_t whenAt = sections.find(when), tail = whenAt == std::string::npos ? whenAt : sections.find(whenEnd, whenAt);
    if (tail == std::string::npos)
        return {};
    for (size_t at = sections.find("<h2>", tail); at != std::string::npos;) {
        const size_t next = sections.find("<h2>", at + 4);
        parts.push_back(sections.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return parts;
}

// A text's lines, each with its line end.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    return lines;
}

// How many rows begin on a line.
size_t RowsOn(const std::string& line)
{
    size_t rows = 0;
    for (size_t at = line.find("<tr"); at != std::string::npos; at = line.find("<tr", at + 3))
        rows += at + 3 < line.size() && (line[at + 3] == '>' || line[at + 3] == ' ');
    return rows;
}

// A line that is one row, whole.
bool IsRow(const std::string& line)
{
    const std::string end = "</tr>\n";
    return RowsOn(line) == 1 && line.compare(0, 3, "<tr") == 0 && line.size() >= end.size() &&
           line.compare(line.size() - end.size(), end.size(), end) == 0;
}

// A part whose table changed only in some of its rows, each a line of its own, as those rows:
// {"table":ID,"rows":[[INDEX,"<tr>..."],...]}; empty where it changed otherwise, or holds no table
// or more than one.
std::string RowsChange(const std::string& before, const std::string& now)
{
    const std::vector<std::string> b = LinesOf(before), n = LinesOf(now);
    const size_t table = now.find("<table id=\"");
    if (b.size() != n.size() || table == std::string::npos || now.find("<table", table + 1) != std::string::npos)
        return std::string();
    std::string rows;
    size_t row = 0;
    for (size_t i = 0; i < n.size(); ++i) {
        if (b[i] != n[i]) {
            if (!IsRow(n[i]) || !IsRow(b[i]))
                return std::string();
            rows += (rows.empty() ? "[" : ",[") + std::to_string(row) + "," + JsonString(n[i]) + "]";
        }
        row += RowsOn(n[i]);
    }
    const size_t id = table + 11;
    return "{\"table\":" + JsonString(now.substr(id, now.find('"', id) - id)) + ",\"rows\":[" + rows + "]}";
}

} // namespace

std::string DataChange(const std::string& before, const std::string& now)
{
    JsonValue b, n;
    if (!ReadWholly(before, b) || !ReadWholly(now, n))
        return std::string();
    const Sides sides{before, now};
    const JsonValue* beforeLines = MemberOf(b, "lines");
    if (!beforeLines || beforeLines->plainArray)
        return std::string();
    std::string change;
    for (const auto& member : n.members) {
        change += (change.empty() ? "{\"" : ",\"") + member.first + "\":";
        if (member.first != "lines" || member.second.plainArray) {
            change += TextOf(now, member.second);
            continue;
        }
        std::string lines;
        for (size_t i = 0; i < member.second.items.size(); ++i) {
            if (!member.second.items[i].object)
                return std::string();
            lines += (i ? ",\n" : "\n") + LineChange(sides, *beforeLines, member.second.items[i]);
        }
        change += "[" + lines + "]";
    }
    return change + "}";
}

std::string SectionsChange(const std::string& before, const std::string& now)
{
    const std::vector<std::string> b = PartsOf(before), n = PartsOf(now);
    if (n.empty() || b.size() != n.size())
        return "\"html\":" + JsonString(now);
    std::string parts;
    for (size_t i = 0; i < n.size(); ++i) {
        const std::string rows = b[i] == n[i] ? std::string() : RowsChange(b[i], n[i]);
        parts += (i ? "," : "") + (b[i] == n[i] ? std::string("null") : rows.empty() ? JsonString(n[i]) : rows);
    }
    return "\"parts\":[" + parts + "]";
}
