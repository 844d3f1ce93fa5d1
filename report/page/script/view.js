// What the page shows and what the person asked for: the data's lines, the
// stretches every line failed in, the rules, the whole period; which lines
// are shown and which carry their band, kept by the lines' names, so that
// new data keeps the choices.
var lines, together, rules, whole;
var hidden = {}, picked = [], pointed = null;

function visible(i) { return !hidden[lines[i].name]; }
// The lines picked in the order table, and the one pointed at in the legend, the last two of them.
function banded(i) {
  var chosen = picked.concat(pointed != null && picked.indexOf(pointed) < 0 ? [pointed] : []).slice(-2);
  return visible(i) && (lines.length <= 2 || chosen.indexOf(lines[i].name) >= 0);
}

function withAllX(line) {
  line.levels.forEach(function (level) { withX(level, 0); });
  withX(line.hourly, 0);
}
// Takes new data: its lines' levels worked out (by buckets, where given), its stretches read, its whole
// period found.
function take(data, buckets) {
  lines = data.lines;
  together = togetherOf(data);
  rules = { outageSeconds: 30, lossPercent: 1 };
  Object.keys(data.rules || {}).forEach(function (key) { rules[key] = data.rules[key]; });
  whole = { min: Infinity, max: -Infinity };
  lines.forEach(function (line) {
    (buckets || withAllX)(line);
    line.stretches = outagesOf(line);
    var finest = line.levels[0];
    if (finest.x.length) {
      whole.min = Math.min(whole.min, finest.x[0]);
      whole.max = Math.max(whole.max, finest.x[finest.x.length - 1]);
    }
  });
  // A log of one bucket still gets a span: the bucket's own width.
  if (whole.min === whole.max) whole.max = whole.min + lines[0].levels[0].width;
}
// Takes a change to the data held: each line's levels and clock hours grown by the change's, the line
// found by its name, as the lines may come in another order; the rest as the change has it.
function takeChange(change) {
  var held = {};
  lines.forEach(function (line) { held[line.name] = line; });
  take(change, function (line) {
    var before = held[line.name];
    line.levels = line.levels.map(function (level, i) { return grown(before && before.levels[i], level); });
    line.hourly = grown(before && before.hourly, line.hourly, function (since) { hoursChanged(line.name, since); });
  });
}
function names() { return lines.map(function (line) { return line.name; }).join("\n"); }
