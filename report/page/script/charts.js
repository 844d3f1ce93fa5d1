// The charts, stacked on one time axis: connect times, receive times, and
// the failures as a row a line. Each line has one colour on all of them:
// its bucket medians as a line, and for at most two lines at once (see
// banded) a lighter band up to the 90th percentile. A drag on any chart
// zooms all; a double-click or 整个时段 shows the whole period again.
var charts = [], chartsReady = false, syncing = false, pointerOn = null, view = null;

var ms = function (u, v) { return v == null ? "-" : v + " ms"; };

function timeMeasure(title, keys) {
  return {
    title: title, keys: keys, points: true,
    height: function () { return 180; },
    scales: { ms: { range: function (u, min, max) { return [0, Math.max(10, max == null ? 10 : max * 1.05)]; } } },
    axis: { scale: "ms", size: 70, grid: { stroke: "#eee" },
            values: function (u, splits) { return splits.map(function (v) { return v + " ms"; }); } },
    add: function (line, i, series, bands) {
      series.push({ label: line.name, stroke: line.colour, width: 1.5, value: ms, scale: "ms" });
      series.push({ label: line.name + " 90%", stroke: line.colour + "66", width: 1, value: ms, scale: "ms",
                    show: lines.length <= 2 });
      bands.push({ series: [series.length - 1, series.length - 2], fill: line.colour + "26" });
      this.lineOf.push(i, i);
      this.isBand.push(false, true);
    },
    // The figures at the cursor, the legend's words, once for all lines.
    say: function (u) {
      var idx = u.cursor.idx;
      if (idx == null) return;
      var parts = [], measure = this;
      measure.lineOf.forEach(function (l, i) {
        if (l != null && !measure.isBand[i] && visible(l)) parts.push(lines[l].name + " " + ms(u, u.data[i][idx]));
      });
      readout.textContent = stamp(u.data[0][idx]) + " " + measure.title + "：" + parts.join("，");
    }
  };
}

// The plot's width in columns, read once a size: reading it lays the page out, which a watched page
// that took new tables would otherwise do twice a period.
function columns(u) { return u.columns || (u.columns = Math.max(1, u.over.clientWidth)); }
// Each line's buckets for [min, max] at its level for that span, joined on one time axis. The whole
// period's table is kept, as it is what a person goes back to most.
function tableFor(u, min, max) {
  var count = columns(u), isWhole = min === whole.min && max === whole.max, kept = u.wholeTable;
  if (!(isWhole && kept && kept.columns === count)) {
    var levels = lines.map(function (line) { return levelOf(line, min, max, count); });
    var tables = levels.map(function (level) { return slice(level, u.measure.keys, min, max); });
    kept = { columns: count, levels: levels, table: tables.length === 1 ? tables[0] : uPlot.join(tables) };
    if (isWhole) u.wholeTable = kept;
  }
  u.levels = kept.levels;
  u.drawn = kept.levels.map(function (level) { return level.width; });
  return kept.table;
}
// Every chart to [min, max], each line at its level for that span, drawn at once; but the chart whose
// own zoom asked for it, which is drawing its new scale already and would draw the new data on the old
// paths, so it takes its data once that drawing is done and draws its paths anew.
function show(min, max, asking) {
  view = { min: min, max: max };
  undrawn.charts = false;
  syncing = true;
  charts.forEach(function (u) {
    var table = tableFor(u, min, max);
    if (u === asking) queueMicrotask(function () { u.setData(table, false); u.redraw(); });
    else u.batch(function () { u.setData(table, false); u.setScale("x", { min: min, max: max }); });
  });
  syncing = false;
  document.getElementById("span").textContent = "显示：" + stamp(min) + " 至 " + stamp(max);
}
function showWhole() { show(whole.min, whole.max); }
// Each series as the choices say: a line's median where it is shown, its band where it is banded.
function refresh() {
  syncing = true;
  charts.forEach(function (u) {
    u.measure.lineOf.forEach(function (l, i) {
      if (l == null) return;
      var want = u.measure.isBand[i] ? banded(l) : visible(l);
      if (u.series[i].show !== want) u.setSeries(i, { show: want });
    });
    if (u.measure.refresh) u.measure.refresh(u);
  });
  syncing = false;
  legendEntries.forEach(function (entry, i) { entry.classList.toggle("off", !visible(i)); });
}

// As wide as the page's body holds, within what a chart reads well at.
function chartWidth() { return Math.max(600, Math.min(1200, document.body.clientWidth - 20)); }
// A window made narrower or wider, or snapped to half a screen: the charts take its width, once a frame,
// each drawn again at the level its new width has room for.
function listenToResizes() {
  var pending = 0;
  window.addEventListener("resize", function () {
    cancelAnimationFrame(pending);
    pending = requestAnimationFrame(function () {
      var width = chartWidth();
      if (!charts.length || charts[0].width === width) return;
      charts.forEach(function (u) { u.setSize({ width: width, height: u.height }); u.columns = 0; });
      if (chartsReady) show(view.min, view.max);
    });
  });
}

// The charts anew, for the lines there are; then (they draw once laid out) ready.
function buildCharts(ready) {
  var place = document.getElementById("charts"), all = [timeMeasure("连接延时", ["cm", "c9"]),
      timeMeasure("接收数据延时", ["rm", "r9"]), failureMeasure()];
  var width = chartWidth(), waiting = all.length;
  function placed() {
    charts.forEach(function (u) { if (u.measure.placed) u.measure.placed(u); });
    ready();
  }
  charts.forEach(function (u) { u.destroy(); });
  charts = [];
  place.textContent = "";
  all.forEach(function (measure) {
    var series = [{ label: "时间", value: function (u, v) { return v == null ? "-" : stamp(v); } }], bands = [];
    measure.lineOf = [null];
    measure.isBand = [false];
    lines.forEach(function (line, i) { measure.add(line, i, series, bands); });
    var heading = document.createElement("h3");
    heading.textContent = measure.title;
    place.appendChild(heading);
    var holder = document.createElement("div");
    holder.className = "chart";
    place.appendChild(holder);
    var scales = { x: { time: true, min: whole.min, max: whole.max } };
    Object.keys(measure.scales).forEach(function (key) { scales[key] = measure.scales[key]; });
    syncing = true; // its own first scales are the page's to set
    var u = new uPlot({
      width: width, height: measure.height(),
      tzDate: function (ts) { return uPlot.tzDate(utc(ts), "Etc/UTC"); },
      series: series, bands: bands, scales: scales,
      legend: { show: false },
      axes: [{ values: function (u, splits, axis, space, step) { return splits.map(function (s) { return tick(s, step); }); },
               grid: { stroke: "#eee" } }, measure.axis],
      cursor: { sync: { key: "report" }, drag: { x: true, y: false, setScale: true }, points: { show: measure.points },
                // The whole period is the page's, not the span the chart holds data for.
                bind: { dblclick: function () { return null; } } },
      hooks: {
        // A chart drawn anew at the span shown asks for nothing.
        setScale: [function (u, key) {
          var x = u.scales.x;
          if (key === "x" && !syncing && !(view && x.min === view.min && x.max === view.max)) show(x.min, x.max, u);
        }],
        // The chart under the pointer speaks, not those that follow its cursor.
        setCursor: [function (u) { if (u === pointerOn) measure.say(u); }],
        drawClear: measure.underlay ? [measure.underlay] : [],
        // A plot's size, and so the level drawn, is known only once it is laid out: the last one goes on,
        // once its own drawing is done (what a chart is asked while it draws, it does not draw).
        ready: [function () { if (--waiting === 0) queueMicrotask(placed); }]
      }
    }, series.map(function () { return []; }), holder);
    syncing = false;
    u.measure = measure;
    u.holder = holder;
    u.over.addEventListener("dblclick", showWhole);
    u.over.addEventListener("mouseenter", function () { pointerOn = u; });
    u.over.addEventListener("mouseleave", function () { pointerOn = null; });
    charts.push(u);
  });
  window.reportCharts = charts;
}
