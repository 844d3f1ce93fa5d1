// The picture of when: a grid a line, a row a day, a cell an hour, on one
// colour scale for all lines, each cell marked as marks.js says. A click on
// a cell (or on a day of the days table) zooms the charts to its hour (or
// day), brings them into view and marks the cell.
var clicked = null;
// What the grids were drawn from, and since when each line's clock hours changed after (by line; null
// where the data came whole): a change draws again, of a grid whose cells say all else as they did,
// only its hours from then on and its new days.
var gridsDrawn = null, hoursSince = null;

function hoursChanged(name, since) {
  if (name == null) hoursSince = null;
  else if (hoursSince) hoursSince[name] = Math.min(name in hoursSince ? hoursSince[name] : Infinity, since);
}
function gridsFrom(scale, speeds) {
  return { firstDay: Math.floor(whole.min / 86400), lastDay: Math.floor(whole.max / 86400), names: names(),
           scale: scale.low + " " + scale.high, shared: JSON.stringify([together, rules]),
           lines: lines.map(function (line) { return JSON.stringify([line.colour, line.stretches, speeds[line.name] || []]); }) };
}
function buildGrids() {
  var grids = document.getElementById("grids"), scale = msScale(), speeds = speedSpans(), from = gridsFrom(scale, speeds);
  grids.textContent = "";
  lines.forEach(function (line) { grids.appendChild(gridOf(line, from.firstDay, from.lastDay, scale, speeds[line.name] || [])); });
  buildKey(scale);
  markClicked();
  gridsDrawn = from;
  hoursSince = {};
}
// The grids drawn as they were but for the hours that changed, where that is all that changed: a grid
// whose line says other words of its hours drawn anew; false where all must be.
function changeGrids() {
  var scale = msScale(), speeds = speedSpans(), from = gridsFrom(scale, speeds), drawn = gridsDrawn;
  if (!drawn || !hoursSince || from.firstDay !== drawn.firstDay || from.lastDay < drawn.lastDay || from.names !== drawn.names ||
      from.scale !== drawn.scale || from.shared !== drawn.shared) return false;
  var grids = document.getElementById("grids").children;
  lines.forEach(function (line, i) {
    var own = speeds[line.name] || [];
    if (from.lines[i] !== drawn.lines[i]) {
      grids[i].replaceWith(gridOf(line, from.firstDay, from.lastDay, scale, own));
      return;
    }
    var cells = grids[i].lastChild, since = line.name in hoursSince ? hoursSince[line.name] : Infinity;
    // The cells of the days drawn: after the corner and the hours' labels, 25 a day, its label first.
    var first = Math.max(from.firstDay * 86400, Math.floor(since / 3600) * 3600), end = (drawn.lastDay + 1) * 86400;
    for (var start = first; start < end; start += 3600) {
      var at = firstFrom(line.hourly.x, start), hours = (start - from.firstDay * 86400) / 3600;
      becomes(cells.children[25 + 25 * Math.floor(hours / 24) + 1 + hours % 24],
              cellOf(line, start, line.hourly.x[at] === start ? at : -1, scale, own));
    }
    for (var day = drawn.lastDay + 1; day <= from.lastDay; day++) appendDay(cells, line, day, scale, own);
  });
  if (clicked) markClicked();
  gridsDrawn = from;
  hoursSince = {};
  return true;
}
function gridOf(line, firstDay, lastDay, scale, speeds) {
  var grid = document.createElement("div");
  grid.className = "grid";
  grid.dataset.line = line.name;
  var caption = document.createElement("div");
  caption.className = "caption";
  caption.appendChild(swatch(line.colour));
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
  for (var day = firstDay; day <= lastDay; day++) appendDay(cells, line, day, scale, speeds);
  grid.appendChild(cells);
  return grid;
}
// A cell made what a new one says, its attributes in the same order, as the cell itself: a new cell in
// its place would have the browser lay out its whole grid again.
function becomes(cell, fresh) {
  if (cell.outerHTML === fresh.outerHTML) return;
  while (cell.attributes.length) cell.removeAttribute(cell.attributes[0].name);
  Array.prototype.forEach.call(fresh.attributes, function (a) { cell.setAttribute(a.name, a.value); });
  if (cell.innerHTML !== fresh.innerHTML) cell.replaceChildren.apply(cell, Array.prototype.slice.call(fresh.childNodes));
}
// A day's row: its label and its hours' cells.
function appendDay(cells, line, day, scale, speeds) {
  var dayLabel = document.createElement("span"), hourly = line.hourly, at = firstFrom(hourly.x, day * 86400);
  dayLabel.className = "day";
  dayLabel.textContent = dayText(utc(day * 86400), false);
  cells.appendChild(dayLabel);
  for (var h = 0; h < 24; h++) {
    var start = day * 86400 + h * 3600;
    while (at < hourly.x.length && hourly.x[at] < start) at++;
    cells.appendChild(cellOf(line, start, at < hourly.x.length && hourly.x[at] === start ? at : -1, scale, speeds));
  }
}
function cellOf(line, start, at, scale, speeds) {
  var cell = document.createElement("span"), hourly = line.hourly, hour = utc(start).getUTCHours();
  var n = at < 0 ? 0 : hourly.n[at], f = at < 0 ? 0 : hourly.f[at];
  cell.className = "cell";
  cell.dataset.line = line.name;
  cell.dataset.day = isoDay(Math.floor(start / 86400));
  cell.dataset.hour = hour;
  cell.dataset.probes = n;
  cell.dataset.failed = f;
  var words = [line.name + " " + stamp(start) + "："];
  if (n) {
    var rm = hourly.rm[at], mark = markOf(line, start, n, f), longest = longestIn(line, start);
    if (rm != null) cell.style.background = scale.colourOf(rm);
    if (mark) cell.dataset.mark = mark;
    if (f && sharedIn(line, start)) cell.dataset.shared = "1";
    words.push("接收数据延时中位数 " + ms(null, rm) + "，90% " + ms(null, hourly.r9[at]) + "，失败/探测 " + f + "/" + n);
    if (longest) words.push("，最长连续失败 " + stretchText(longest));
    if (cell.dataset.shared) words.push("，所有线路同时失败");
  } else {
    cell.classList.add("none");
    words.push("没有探测");
  }
  speeds.forEach(function (span) {
    if (!inHours(hour, span.hours)) return;
    if (!cell.dataset.speed) cell.appendChild(document.createElement("i"));
    cell.dataset.speed = span.speed;
    cell.classList.add("marked");
    words.push(span.speed === "slow" ? "，这条线路变慢的时段" : "，比 " + span.other + " 快的时段");
  });
  cell.title = words.join("");
  return cell;
}

// One listener each, for the grids and the days table however often they are made anew.
function listenToClicks() {
  document.getElementById("grids").addEventListener("click", function (event) {
    var cell = event.target.closest(".cell");
    if (!cell) return;
    var start = dayStart(cell.dataset.day) + 3600 * cell.dataset.hour;
    zoomTo(start, start + 3600, { line: cell.dataset.line, day: cell.dataset.day, hour: cell.dataset.hour });
  });
  document.addEventListener("click", function (event) {
    var cell = event.target.closest("#days td[data-day]"), start = cell ? dayStart(cell.dataset.day) : NaN;
    if (!isNaN(start)) zoomTo(start, start + 86400, { line: cell.dataset.line, day: cell.dataset.day });
  });
}
function zoomTo(from, to, which) {
  clicked = which;
  markClicked();
  show(from, to);
  document.getElementById("chart-block").scrollIntoView({ block: "start" });
}
function markClicked() {
  document.querySelectorAll(".clicked").forEach(function (cell) { cell.classList.remove("clicked"); });
  if (!clicked) return;
  var selector = (clicked.hour == null ? "#days td" : "#grids .cell") + '[data-day="' + clicked.day + '"]' +
                 (clicked.hour == null ? "" : '[data-hour="' + clicked.hour + '"]');
  document.querySelectorAll(selector).forEach(function (cell) {
    if (clicked.line == null || cell.dataset.line === clicked.line) cell.classList.add("clicked");
  });
}
