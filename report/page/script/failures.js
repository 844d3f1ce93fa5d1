// The failure chart: a row a line, top down in the lines' order, its name
// centred on its row. An outage fills its row over its own span; each other
// bucket with failures is a bar spanning exactly its bucket, up to half the
// row by the square root of its share of failed probes (so a few failures
// still show); the stretches in which every line failed are shaded across
// all rows, with a key below the chart. The
// pointer on a row says each line's failed/probes there and the stretch
// of failures it is in.
var kRowPixels = 20;

function failureMeasure() {
  return {
    // The cursor's points would stand at a share's height of the whole chart, not of a row.
    title: "失败（每条线路一行）", keys: ["failed"], points: false,
    // The x axis and the plot's padding take about 70 px beside the rows; placed makes it exact.
    height: function () { return kRowPixels * lines.length + 70; },
    scales: { share: { range: [0, 1] } },
    axis: { scale: "share", size: 70, grid: { show: false }, ticks: { show: false },
            values: function (u, splits) { return splits.map(function () { return ""; }); } },
    add: function (line, i, series) {
      series.push({ label: line.name, stroke: line.colour, fill: line.colour, width: 0, scale: "share",
                    paths: barsOf(i), points: { show: false } });
      this.lineOf.push(i);
      this.isBand.push(false);
    },
    underlay: underlay,
    placed: placeRowNames,
    refresh: function (u) {
      (u.rowNames || []).forEach(function (name, i) { name.classList.toggle("off", !visible(i)); });
    },
    say: sayFailures
  };
}

// A row's top and height on the canvas, in whole pixels of it.
function rowOf(u, l) {
  var height = u.bbox.height / lines.length, top = Math.round(u.bbox.top + l * height);
  return { top: top, height: Math.round(u.bbox.top + (l + 1) * height) - top };
}
// The bars of line l: its outages at the row's full height over their true span, at any zoom, at least
// a pixel wide; every other bucket with failures from its start to its end, rounded to whole pixels so
// neighbours meet, at most half the row tall by the square root of its share, so scattered loss never
// looks like an outage however wide the buckets drawn.
function barsOf(l) {
  return function (u, si, i0, i1) {
    var fill = new Path2D(), xs = u.data[0], shares = u.data[si], width = u.drawn[l], row = rowOf(u, l);
    var left = u.bbox.left, right = left + u.bbox.width, bottom = row.top + row.height - 1;
    var stretches = lines[l].stretches || [];
    for (var k = i0; k <= i1; k++) {
      if (shares[k] == null || overlapping(stretches, xs[k], xs[k] + width).length) continue;
      var x0 = Math.max(left, Math.round(u.valToPos(xs[k], "x", true)));
      var x1 = Math.min(right, Math.round(u.valToPos(xs[k] + width, "x", true)));
      if (x1 <= left || x0 >= right) continue;
      var h = Math.max(2, Math.round((row.height - 2) / 2 * Math.sqrt(shares[k])));
      fill.rect(x0, bottom - h, Math.max(1, x1 - x0), h);
    }
    stretches.forEach(function (s) {
      var x0 = Math.max(left, Math.floor(u.valToPos(s.from, "x", true)));
      var x1 = Math.min(right, Math.ceil(u.valToPos(s.from + s.seconds, "x", true)));
      if (x1 <= left || x0 >= right) return;
      fill.rect(x0, row.top + 1, Math.max(1, x1 - x0), bottom - row.top - 1);
    });
    return { stroke: null, fill: fill, clip: null, band: null, gaps: null, flags: 0 };
  };
}
// Under the bars: each row's foot, and the stretches every line failed in.
function underlay(u) {
  var ctx = u.ctx, left = u.bbox.left, right = left + u.bbox.width;
  ctx.save();
  ctx.fillStyle = "rgba(0,0,0,0.12)";
  together.forEach(function (s) {
    var x0 = Math.max(left, u.valToPos(s.from, "x", true)), x1 = Math.min(right, u.valToPos(s.from + s.seconds, "x", true));
    if (x1 > x0) ctx.fillRect(x0, u.bbox.top, Math.max(1, x1 - x0), u.bbox.height);
  });
  ctx.fillStyle = "#e4e4e4";
  lines.forEach(function (line, l) {
    var row = rowOf(u, l);
    ctx.fillRect(left, row.top + row.height - 1, u.bbox.width, 1);
  });
  ctx.restore();
}
// The plot made as tall as its rows, and the lines' names in the axis's room, each centred on its row:
// boxes a person can point at.
function placeRowNames(u) {
  var holder = u.holder, plot = u.over.getBoundingClientRect(), box = holder.getBoundingClientRect();
  var rows = kRowPixels * lines.length;
  if (Math.round(plot.height) !== rows) u.setSize({ width: u.width, height: u.height + rows - Math.round(plot.height) });
  u.rowNames = lines.map(function (line) {
    var name = document.createElement("div");
    name.className = "row-name";
    name.dataset.line = line.name;
    name.title = line.name;
    name.textContent = line.name;
    holder.appendChild(name);
    return name;
  });
  var top = plot.top - box.top, room = plot.left - box.left - 6;
  u.rowNames.forEach(function (name, i) {
    name.style.top = top + (i + 0.5) * kRowPixels + "px";
    name.style.width = room + "px";
  });
}
function sayFailures(u) {
  var left = u.cursor.left, top = u.cursor.top;
  if (left == null || left < 0 || !u.levels) return;
  var t = u.posToVal(left, "x"), row = Math.min(lines.length - 1, Math.floor(top / (u.over.clientHeight / lines.length)));
  var parts = [];
  lines.forEach(function (line, i) {
    if (!visible(i)) return;
    var level = u.levels[i], k = bucketAt(level, t);
    parts.push(line.name + " " + (k < 0 ? "-" : level.f[k] + "/" + level.n[k]));
  });
  var text = stamp(t) + " 失败/探测：" + parts.join("，"), line = lines[row], stretch = line && holding(line.stretches, t);
  if (stretch) text += "；" + line.name + " 连续失败 " + stretchText(stretch);
  var shared = holding(together, t);
  if (shared) text += "；所有线路同时失败 " + duration(shared.seconds);
  readout.textContent = text;
}
