// The report's charts, stacked on one time axis: connect times, receive
// times, and the share of failed probes as one thin row of bars a line. Each
// line has one colour on all of them and one entry in the legend above them:
// its bucket medians as a line, and for at most two lines at once (the one
// the pointer is on in the legend, and those picked in the order table) a
// lighter band up to the 90th percentile. For the span on screen every line
// is drawn at the finest of its levels of buckets that gives at most one
// bucket a pixel column, each figure the exact one of its own bucket, so the
// whole period shows its shape and a zoomed span its single buckets. A drag
// on any chart zooms all; a double-click or 整个时段 shows the whole period
// again; a legend entry hides or shows its line on all. Below, a picture of
// when: a day-by-hour grid a line, a click on an hour zooming the charts to
// it. Times are the log's own clock: seconds read as UTC, shown as the log
// writes its stamps. Kept to what Chrome 109, Edge 109 and Firefox 115 have.
(function () {
  "use strict";
  var data = JSON.parse(document.getElementById("report-data").textContent);
  var lines = data.lines;

  function utc(seconds) { return new Date(seconds * 1000); }
  // As the log writes a stamp: the date always, the time as far as its last part that is not 0.
  function stamp(seconds) {
    var d = utc(Math.round(seconds)), h = d.getUTCHours(), m = d.getUTCMinutes(), s = d.getUTCSeconds();
    var text = d.getUTCFullYear() + "年" + (d.getUTCMonth() + 1) + "月" + d.getUTCDate() + "日";
    if (h || m || s) text += h + "时";
    if (m || s) text += m + "分";
    if (s) text += s + "秒";
    return text;
  }
  function tick(seconds, step) {
    var d = utc(seconds), h = d.getUTCHours(), m = d.getUTCMinutes();
    var date = (d.getUTCMonth() + 1) + "月" + d.getUTCDate() + "日";
    if (step >= 86400 || (h === 0 && m === 0 && d.getUTCSeconds() === 0)) return date;
    if (step >= 60 || d.getUTCSeconds() === 0) return h + "时" + (m ? m + "分" : "");
    return m + "分" + d.getUTCSeconds() + "秒";
  }
  function withX(level) {
    level.x = level.t.map(function (t) { return level.first + t * level.width; });
    // The share of failed probes, drawn by its square root so a few failures still show.
    level.failed = level.n.map(function (n, i) { return level.f[i] ? 0.9 * Math.sqrt(level.f[i] / n) : null; });
  }

  // Each level's times in seconds and its failures' share, worked out once.
  var whole = { min: Infinity, max: -Infinity };
  lines.forEach(function (line) {
    line.levels.forEach(withX);
    withX(line.hourly);
    var finest = line.levels[0];
    if (finest.x.length) {
      whole.min = Math.min(whole.min, finest.x[0]);
      whole.max = Math.max(whole.max, finest.x[finest.x.length - 1]);
    }
  });
  var spanText = document.getElementById("span"), wholeButton = document.getElementById("whole");
  if (!isFinite(whole.min)) {
    spanText.textContent = "没有探测";
    wholeButton.disabled = true;
    return;
  }
  // A log of one bucket still gets a span: the bucket's own width.
  if (whole.min === whole.max) whole.max = whole.min + lines[0].levels[0].width;

  // The first index of sorted xs at or after v.
  function firstFrom(xs, v) {
    var lo = 0, hi = xs.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (xs[mid] < v) lo = mid + 1; else hi = mid;
    }
    return lo;
  }
  // How many of a level's buckets start in [min, max].
  function within(level, min, max) { return firstFrom(level.x, max + 1e-6) - firstFrom(level.x, min); }
  // The finest level of a line with at most one bucket a column in [min, max].
  function levelOf(line, min, max, columns) {
    for (var i = 0; i < line.levels.length; i++)
      if (within(line.levels[i], min, max) <= columns) return line.levels[i];
    return line.levels[line.levels.length - 1];
  }
  // A line's columns in [min, max] at a level, with a bucket beyond either edge so its lines reach the frame.
  function slice(level, keys, min, max) {
    var from = Math.max(0, firstFrom(level.x, min) - 1), to = Math.min(level.x.length, firstFrom(level.x, max + 1e-6) + 1);
    return [level.x.slice(from, to)].concat(keys.map(function (key) { return level[key].slice(from, to); }));
  }

  var ms = function (u, v) { return v == null ? "-" : v + " ms"; };
  // The charts, top to bottom: which figures of a bucket each draws, and how.
  var measures = [
    { title: "连接延时", keys: ["cm", "c9"], height: 240 },
    { title: "接收数据延时", keys: ["rm", "r9"], height: 240 },
    { title: "失败（每条线路一行）", keys: ["failed"], height: 30 + 22 * lines.length }
  ];

  // What the pointer and the clicks ask for: which lines are shown, which carry their band.
  var visible = lines.map(function () { return true; });
  var picked = [], pointed = null;
  // The lines picked, and the one pointed at, the last two of them.
  function banded(i) {
    var chosen = picked.concat(pointed != null && picked.indexOf(pointed) < 0 ? [pointed] : []).slice(-2);
    return visible[i] && (lines.length <= 2 || chosen.indexOf(i) >= 0);
  }

  var charts = [], syncing = false, ready = 0;
  function columns(u) { return Math.max(1, u.over.clientWidth); }
  function tableFor(u, min, max) {
    u.drawn = [];
    var tables = lines.map(function (line) {
      var level = levelOf(line, min, max, columns(u));
      u.drawn.push(level.width);
      return slice(level, u.measure.keys, min, max);
    });
    return tables.length === 1 ? tables[0] : uPlot.join(tables);
  }
  // Every chart to [min, max], each line at its level for that span.
  function show(min, max) {
    syncing = true;
    charts.forEach(function (u) {
      u.setData(tableFor(u, min, max), false);
      u.setScale("x", { min: min, max: max });
    });
    syncing = false;
    spanText.textContent = "显示：" + stamp(min) + " 至 " + stamp(max);
  }
  function showWhole() { show(whole.min, whole.max); }
  // Each series as the lines' choices say: a line's median where it is shown, its band where it is banded.
  function refresh() {
    syncing = true;
    charts.forEach(function (u) {
      u.measure.lineOf.forEach(function (l, i) {
        if (l == null) return;
        var want = u.measure.isBand[i] ? banded(l) : visible[l];
        if (u.series[i].show !== want) u.setSeries(i, { show: want });
      });
    });
    syncing = false;
    legendEntries.forEach(function (entry, i) { entry.classList.toggle("off", !visible[i]); });
  }

  // One legend entry a line for all the charts.
  var legend = document.getElementById("legend");
  var legendEntries = lines.map(function (line, i) {
    var entry = document.createElement("button");
    entry.type = "button";
    entry.className = "entry";
    entry.dataset.line = line.name;
    var swatch = document.createElement("span");
    swatch.className = "swatch";
    swatch.style.background = line.colour;
    entry.appendChild(swatch);
    entry.appendChild(document.createTextNode(line.name));
    entry.addEventListener("click", function () { visible[i] = !visible[i]; refresh(); });
    entry.addEventListener("mouseenter", function () { pointed = i; refresh(); });
    entry.addEventListener("mouseleave", function () { pointed = null; refresh(); });
    legend.appendChild(entry);
    return entry;
  });
  var readout = document.createElement("div");
  readout.id = "readout";
  legend.appendChild(readout);
  // A line picked in the order table carries its band; a third pick lets the first go.
  document.querySelectorAll("#order tr[data-line]").forEach(function (row) {
    row.addEventListener("click", function () {
      var i = lines.findIndex(function (line) { return line.name === row.dataset.line; });
      var at = picked.indexOf(i);
      if (at >= 0) picked.splice(at, 1); else picked.push(i);
      if (picked.length > 2) picked.shift();
      document.querySelectorAll("#order tr[data-line]").forEach(function (r) {
        r.classList.toggle("picked", picked.indexOf(lines.findIndex(function (l) { return l.name === r.dataset.line; })) >= 0);
      });
      refresh();
    });
  });

  var width = Math.max(600, Math.min(1200, document.body.clientWidth - 20));
  var place = document.getElementById("charts");
  measures.forEach(function (measure) {
    var failures = measure.keys[0] === "failed";
    var series = [{ label: "时间", value: function (u, v) { return v == null ? "-" : stamp(v); } }];
    var bands = [], scales = { x: { time: true, min: whole.min, max: whole.max },
                               ms: { range: function (u, min, max) { return [0, Math.max(10, max == null ? 10 : max * 1.05)]; } } };
    measure.lineOf = [null];
    measure.isBand = [false];
    lines.forEach(function (line, i) {
      if (failures) {
        // Each line its own row: its scale puts 0 at the foot of its row.
        scales["f" + i] = { range: [-i, lines.length - i] };
        series.push({ label: line.name, stroke: line.colour, fill: line.colour + "cc", scale: "f" + i,
                      paths: uPlot.paths.bars({ size: [1, Infinity, 1], align: 1 }), points: { show: false } });
        measure.lineOf.push(i);
        measure.isBand.push(false);
        return;
      }
      series.push({ label: line.name, stroke: line.colour, width: 1.5, value: ms, scale: "ms" });
      series.push({ label: line.name + " 90%", stroke: line.colour + "66", width: 1, value: ms, scale: "ms",
                    show: lines.length <= 2 });
      bands.push({ series: [series.length - 1, series.length - 2], fill: line.colour + "26" });
      measure.lineOf.push(i, i);
      measure.isBand.push(false, true);
    });
    var empty = series.map(function () { return []; });
    var heading = document.createElement("h3");
    heading.textContent = measure.title;
    place.appendChild(heading);
    var holder = document.createElement("div");
    holder.className = "chart";
    place.appendChild(holder);
    syncing = true; // its own first scales are the page's to set
    var rowNames = lines.map(function (line, i) { return i + 0.45; });
    var u = new uPlot({
      width: width, height: measure.height,
      tzDate: function (ts) { return uPlot.tzDate(utc(ts), "Etc/UTC"); },
      series: series, bands: bands, scales: scales,
      legend: { show: false },
      axes: [{ values: function (u, splits, axis, space, step) { return splits.map(function (s) { return tick(s, step); }); },
               grid: { stroke: "#eee" } },
             failures ? { scale: "f0", size: 70, grid: { show: false }, splits: function () { return rowNames; },
                          values: function () { return lines.map(function (line) { return line.name; }); } }
                      : { scale: "ms", size: 70, grid: { stroke: "#eee" },
                          values: function (u, splits) { return splits.map(function (v) { return v + " ms"; }); } }],
      cursor: { sync: { key: "report" }, drag: { x: true, y: false, setScale: true },
                // The whole period is the page's, not the span the chart holds data for: see below.
                bind: { dblclick: function () { return null; } } },
      hooks: {
        setScale: [function (u, key) { if (key === "x" && !syncing) show(u.scales.x.min, u.scales.x.max); }],
        setCursor: [function (u) { if (!failures && u.cursor.idx != null) say(u, u.cursor.idx); }],
        // A plot's width, and so the level drawn, is known only once it is laid out: the last one starts the page.
        ready: [function () { if (++ready === measures.length) showWhole(); }]
      }
    }, empty, holder);
    syncing = false;
    u.measure = measure;
    u.over.addEventListener("dblclick", showWhole);
    charts.push(u);
  });
  // The figures at the cursor, of the chart it is on: the legend's words, once for all lines.
  function say(u, idx) {
    var text = stamp(u.data[0][idx]) + " " + u.measure.title + "：";
    var parts = [];
    u.measure.lineOf.forEach(function (l, i) {
      if (l != null && !u.measure.isBand[i] && visible[l]) parts.push(lines[l].name + " " + ms(u, u.data[i][idx]));
    });
    readout.textContent = text + parts.join("，");
  }
  wholeButton.addEventListener("click", showWhole);
  window.reportCharts = charts;

  // The picture of when: a grid a line, a row a day, a cell an hour, on one colour scale for all lines.
  var medians = [];
  lines.forEach(function (line) { line.hourly.rm.forEach(function (v) { if (v != null) medians.push(v); }); });
  medians.sort(function (a, b) { return a - b; });
  var low = Math.log(1 + (medians[Math.floor(medians.length * 0.05)] || 0));
  var high = Math.log(1 + (medians[Math.floor(medians.length * 0.95)] || 1));
  var stops = [[253, 231, 37], [94, 201, 98], [33, 145, 140], [59, 82, 139], [68, 1, 84]];
  function colourOf(v) {
    var at = high > low ? Math.min(1, Math.max(0, (Math.log(1 + v) - low) / (high - low))) : 0;
    var k = Math.min(stops.length - 2, Math.floor(at * (stops.length - 1))), f = at * (stops.length - 1) - k;
    return "rgb(" + stops[k].map(function (c, j) { return Math.round(c + f * (stops[k + 1][j] - c)); }).join(",") + ")";
  }
  function inHours(hour, span) {
    var ends = span.split("-").map(Number);
    return ends[0] < ends[1] ? hour >= ends[0] && hour < ends[1] : hour >= ends[0] || hour < ends[1];
  }
  // The spans the findings name, a line's.
  var marks = lines.map(function () { return []; });
  document.querySelectorAll('#findings li[data-kind="slow-hours"], #findings li[data-kind="better-hours"]').forEach(function (li) {
    [li.dataset.line, li.dataset.other].forEach(function (name) {
      var i = lines.findIndex(function (line) { return line.name === name; });
      if (i >= 0) marks[i].push(li.dataset.hours);
    });
  });
  function two(n) { return (n < 10 ? "0" : "") + n; }
  var firstDay = Math.floor(whole.min / 86400), lastDay = Math.floor(whole.max / 86400);
  var grids = document.getElementById("grids");
  lines.forEach(function (line, i) {
    var grid = document.createElement("div");
    grid.className = "grid";
    var caption = document.createElement("div");
    caption.className = "caption";
    caption.innerHTML = '<span class="swatch"></span>';
    caption.firstChild.style.background = line.colour;
    caption.appendChild(document.createTextNode(line.name));
    grid.appendChild(caption);
    var cells = document.createElement("div");
    cells.className = "cells";
    cells.appendChild(document.createElement("span"));
    for (var h = 0; h < 24; h++) {
      var label = document.createElement("span");
      label.className = "hour";
      label.textContent = h % 6 ? "" : h;
      cells.appendChild(label);
    }
    var hourly = line.hourly, at = 0;
    for (var day = firstDay; day <= lastDay; day++) {
      var d = utc(day * 86400), date = d.getUTCFullYear() + "-" + two(d.getUTCMonth() + 1) + "-" + two(d.getUTCDate());
      var dayLabel = document.createElement("span");
      dayLabel.className = "day";
      dayLabel.textContent = (d.getUTCMonth() + 1) + "月" + d.getUTCDate() + "日";
      cells.appendChild(dayLabel);
      for (h = 0; h < 24; h++) {
        var start = day * 86400 + h * 3600, cell = document.createElement("span");
        while (at < hourly.x.length && hourly.x[at] < start) at++;
        var has = at < hourly.x.length && hourly.x[at] === start;
        cell.className = "cell";
        cell.dataset.line = line.name;
        cell.dataset.day = date;
        cell.dataset.hour = h;
        if (has) {
          var n = hourly.n[at], f = hourly.f[at], rm = hourly.rm[at];
          if (rm != null) cell.style.background = colourOf(rm);
          if (f) cell.classList.add(f === n ? "down" : "failed");
          cell.title = line.name + " " + stamp(start) + "：接收数据延时中位数 " + (rm == null ? "-" : rm + " ms") +
                       "，探测 " + n + "，失败 " + f;
        } else {
          cell.classList.add("none");
          cell.title = line.name + " " + stamp(start) + "：没有探测";
        }
        if (marks[i].some(function (span) { return inHours(h, span); })) cell.classList.add("marked");
        cell.addEventListener("click", function (start) { return function () { show(start, start + 3600); }; }(start));
        cells.appendChild(cell);
      }
    }
    grid.appendChild(cells);
    grids.appendChild(grid);
  });
})();
