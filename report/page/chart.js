// The report's charts, stacked on one time axis: connect times, receive
// times, and the share of failed probes as a strip of bars. Each line has one
// colour on all of them: its bucket medians as a line, a lighter band up to
// the 90th percentile. For the span on screen every line is drawn at the
// finest of its levels of buckets that gives at most about one bucket a pixel
// column, each figure the exact one of its own bucket, so the whole period
// shows its shape and a zoomed span its single buckets. A drag on any chart
// zooms all; a double-click or 整个时段 shows the whole period again; a
// legend entry hides or shows its line on all. Times are the log's own
// clock: seconds read as UTC, shown as the log writes its stamps. Kept to
// what Chrome 109, Edge 109 and Firefox 115 have.
(function () {
  "use strict";
  var data = JSON.parse(document.getElementById("report-data").textContent);
  var palette = ["#1565c0", "#ef6c00", "#2e7d32", "#6a1b9a", "#00838f", "#ad1457", "#4e342e", "#827717"];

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

  // Each level's times in seconds and its failures' share, worked out once.
  var whole = { min: Infinity, max: -Infinity };
  data.lines.forEach(function (line) {
    line.levels.forEach(function (level) {
      level.x = level.t.map(function (t) { return level.first + t * level.width; });
      level.share = level.n.map(function (n, i) { return level.f[i] ? level.f[i] / n : null; });
    });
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
  if (whole.min === whole.max) whole.max = whole.min + data.lines[0].levels[0].width;

  // The first index of sorted xs at or after v.
  function firstFrom(xs, v) {
    var lo = 0, hi = xs.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (xs[mid] < v) lo = mid + 1; else hi = mid;
    }
    return lo;
  }
  // The finest level of a line with at most one bucket a column in [min, max].
  function levelOf(line, min, max, columns) {
    for (var i = 0; i < line.levels.length; i++) {
      var x = line.levels[i].x;
      if (firstFrom(x, max + 1e-6) - firstFrom(x, min) <= columns) return line.levels[i];
    }
    return line.levels[line.levels.length - 1];
  }
  // A line's columns in [min, max] at a level, with a bucket beyond either edge so its lines reach the frame.
  function slice(level, keys, min, max) {
    var from = Math.max(0, firstFrom(level.x, min) - 1), to = Math.min(level.x.length, firstFrom(level.x, max + 1e-6) + 1);
    return [level.x.slice(from, to)].concat(keys.map(function (key) { return level[key].slice(from, to); }));
  }

  var ms = function (u, v) { return v == null ? "-" : v + " ms"; };
  var percent = function (u, v) { return v == null ? "-" : (100 * v).toFixed(1) + " %"; };
  var prefix = function (line) { return data.lines.length > 1 ? line.name + " " : ""; };
  // The charts, top to bottom: which figures of a bucket each draws, and how.
  var specs = [
    { title: "连接延时", keys: ["cm", "c9"], height: 240 },
    { title: "接收数据延时", keys: ["rm", "r9"], height: 240 },
    { title: "失败", keys: ["share"], height: 110 }
  ];

  var charts = [], syncing = false, ready = 0;
  function columns(u) { return Math.max(1, u.over.clientWidth); }
  function tableFor(u, min, max) {
    var tables = data.lines.map(function (line) { return slice(levelOf(line, min, max, columns(u)), u.spec.keys, min, max); });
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
  // A line hidden or shown on one chart is hidden or shown on all.
  function showLine(line, visible) {
    syncing = true;
    charts.forEach(function (u) {
      u.spec.lineOf.forEach(function (l, i) { if (l === line && u.series[i].show !== visible) u.setSeries(i, { show: visible }); });
    });
    syncing = false;
  }

  var width = Math.max(600, Math.min(1200, document.body.clientWidth - 20));
  var place = document.getElementById("charts");
  specs.forEach(function (spec) {
    var failures = spec.keys[0] === "share";
    var series = [{ label: "时间", value: function (u, v) { return v == null ? "-" : stamp(v); } }];
    var bands = [];
    spec.lineOf = [null];
    data.lines.forEach(function (line, i) {
      var colour = palette[i % palette.length];
      if (failures) {
        series.push({ label: prefix(line) + "失败", stroke: colour, fill: colour + "99", scale: "share", value: percent,
                      paths: uPlot.paths.bars({ size: [1, Infinity, 1], align: 1 }), points: { show: false } });
        spec.lineOf.push(i);
        return;
      }
      series.push({ label: prefix(line) + "中位数", stroke: colour, width: 1.5, value: ms, scale: "ms" });
      series.push({ label: prefix(line) + "90%", stroke: colour + "66", width: 1, value: ms, scale: "ms" });
      bands.push({ series: [series.length - 1, series.length - 2], fill: colour + "26" });
      spec.lineOf.push(i, i);
    });
    var empty = series.map(function () { return []; });
    var heading = document.createElement("h3");
    heading.textContent = spec.title;
    place.appendChild(heading);
    var holder = document.createElement("div");
    holder.className = "chart";
    place.appendChild(holder);
    syncing = true; // its own first scales are the page's to set
    var u = new uPlot({
      width: width, height: spec.height,
      tzDate: function (ts) { return uPlot.tzDate(utc(ts), "Etc/UTC"); },
      series: series, bands: bands,
      scales: { x: { time: true, min: whole.min, max: whole.max },
                share: { range: function (u, min, max) { return [0, Math.max(0.05, max == null ? 0.05 : max)]; } },
                ms: { range: function (u, min, max) { return [0, Math.max(10, max == null ? 10 : max * 1.05)]; } } },
      axes: [{ values: function (u, splits, axis, space, step) { return splits.map(function (s) { return tick(s, step); }); },
               grid: { stroke: "#eee" } },
             { scale: failures ? "share" : "ms", size: 70, grid: { stroke: "#eee" },
               values: function (u, splits) {
                 return splits.map(function (v) { return failures ? Math.round(100 * v) + " %" : v + " ms"; });
               } }],
      cursor: { sync: { key: "report" }, drag: { x: true, y: false, setScale: true },
                // The whole period is the page's, not the span the chart holds data for: see below.
                bind: { dblclick: function () { return null; } } },
      hooks: {
        setScale: [function (u, key) { if (key === "x" && !syncing) show(u.scales.x.min, u.scales.x.max); }],
        setSeries: [function (u, i, opts) { if (!syncing && opts.show != null) showLine(u.spec.lineOf[i], opts.show); }],
        // A plot's width, and so the level drawn, is known only once it is laid out: the last one starts the page.
        ready: [function () { if (++ready === specs.length) showWhole(); }]
      }
    }, empty, holder);
    syncing = false;
    u.spec = spec;
    u.over.addEventListener("dblclick", showWhole);
    charts.push(u);
  });
  wholeButton.addEventListener("click", showWhole);
  window.reportCharts = charts;
})();
