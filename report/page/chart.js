// The report's chart: each line's bucket medians with a band up to the 90th
// percentile, and its failures as red bars along the foot. uPlot zooms on a
// drag and goes back on a double-click; the words above the chart follow the
// span shown. Times are the log's own clock: seconds read as UTC, shown as
// the log writes its stamps.
(function () {
  "use strict";
  var data = JSON.parse(document.getElementById("report-data").textContent);
  var palette = [["#1565c0", "#2e7d32"], ["#6a1b9a", "#ef6c00"], ["#00838f", "#ad1457"], ["#4e342e", "#827717"]];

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

  // One table of all lines' buckets on one time axis; a time a line has no bucket at is null for it.
  var tables = data.lines.map(function (line) {
    var xs = line.t.map(function (t) { return line.first + t * line.width; });
    var shares = line.n.map(function (n, i) { return line.f[i] ? line.f[i] / n : null; });
    return [xs, line.cm, line.c9, line.rm, line.r9, shares];
  });
  var table = tables.length === 1 ? tables[0] : uPlot.join(tables);
  var series = [{ label: "时间", value: function (u, v) { return v == null ? "-" : stamp(v); } }];
  var bands = [];
  var ms = function (u, v) { return v == null ? "-" : v + " ms"; };
  data.lines.forEach(function (line, i) {
    var colours = palette[i % palette.length], prefix = data.lines.length > 1 ? line.name + " " : "";
    var base = series.length;
    series.push({ label: prefix + "连接延时 中位数", stroke: colours[0], width: 1.5, value: ms, scale: "ms" });
    series.push({ label: prefix + "连接延时 90%", stroke: colours[0] + "55", width: 1, value: ms, scale: "ms" });
    series.push({ label: prefix + "接收数据延时 中位数", stroke: colours[1], width: 1.5, value: ms, scale: "ms" });
    series.push({ label: prefix + "接收数据延时 90%", stroke: colours[1] + "55", width: 1, value: ms, scale: "ms" });
    series.push({ label: prefix + "失败", stroke: "#c62828", fill: "#c62828", scale: "failures",
                  paths: uPlot.paths.bars({ size: [1, Infinity, 1], align: 1 }), points: { show: false },
                  value: function (u, v) { return v == null ? "-" : (100 * v).toFixed(1) + " %"; } });
    bands.push({ series: [base + 1, base], fill: colours[0] + "22" });
    bands.push({ series: [base + 3, base + 2], fill: colours[1] + "22" });
  });
  var xs = table[0], whole = { min: xs[0], max: xs[xs.length - 1] };
  var spanText = document.getElementById("span");
  if (!xs.length) {
    spanText.textContent = "没有探测";
    document.getElementById("whole").disabled = true;
    return;
  }
  // A log of one bucket still gets a span: the bucket's own width.
  if (whole.min === whole.max) whole.max = whole.min + (data.lines[0] ? data.lines[0].width : 60);

  function showSpan(u) {
    var x = u.scales.x;
    spanText.textContent = "显示：" + stamp(x.min) + " 至 " + stamp(x.max);
  }
  var chart = new uPlot({
    width: Math.max(600, Math.min(1200, document.body.clientWidth - 20)), height: 420,
    tzDate: function (ts) { return uPlot.tzDate(utc(ts), "Etc/UTC"); },
    series: series, bands: bands,
    scales: { x: { time: true, min: whole.min, max: whole.max },
              failures: { range: [0, 5] },
              ms: { range: function (u, min, max) { return [0, Math.max(10, max == null ? 10 : max * 1.05)]; } } },
    axes: [{ values: function (u, splits, axis, space, step) { return splits.map(function (s) { return tick(s, step); }); },
             grid: { stroke: "#eee" } },
           { scale: "ms", values: function (u, splits) { return splits.map(function (v) { return v + " ms"; }); },
             grid: { stroke: "#eee" }, size: 70 }],
    cursor: { drag: { x: true, y: false, setScale: true } },
    hooks: { setScale: [function (u, key) { if (key === "x") showSpan(u); }], ready: [showSpan] }
  }, table, document.getElementById("chart"));
  document.getElementById("whole").addEventListener("click", function () {
    chart.setScale("x", { min: whole.min, max: whole.max });
  });
  // uPlot's own double-click goes back to the data's extent, which is the whole period too.
  window.reportChart = chart;
})();
