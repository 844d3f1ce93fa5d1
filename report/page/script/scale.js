// The grids' one colour scale for all lines: an hour's receive median, on a
// log scale from the 5th to the 95th percentile of all hours' medians, its
// ends a factor of two apart at least, yellow where fast to purple where slow.
var kScaleStops = [[253, 231, 37], [94, 201, 98], [33, 145, 140], [59, 82, 139], [68, 1, 84]];

function msScale() {
  var medians = [];
  lines.forEach(function (line) { line.hourly.rm.forEach(function (v) { if (v != null) medians.push(v); }); });
  medians.sort(function (a, b) { return a - b; });
  var low = Math.log(1 + (medians[Math.floor(medians.length * 0.05)] || 0));
  var high = Math.log(1 + (medians[Math.floor(medians.length * 0.95)] || 1));
  // Its ends at least a factor of two apart, about the middle, so a few ms never look like fast and slow.
  if (high - low < Math.LN2) {
    var middle = Math.max(Math.LN2 / 2, (low + high) / 2);
    low = middle - Math.LN2 / 2;
    high = middle + Math.LN2 / 2;
  }
  return {
    low: low, high: high,
    colourOf: function (v) {
      return colourAt(high > low ? Math.min(1, Math.max(0, (Math.log(1 + v) - low) / (high - low))) : 0);
    },
    // The median a place on the scale stands for, 0 to 1.
    msAt: function (at) { return Math.round(Math.exp(low + at * (high - low)) - 1); }
  };
}
function colourAt(at) {
  var k = Math.min(kScaleStops.length - 2, Math.floor(at * (kScaleStops.length - 1))), f = at * (kScaleStops.length - 1) - k;
  return "rgb(" + kScaleStops[k].map(function (c, j) { return Math.round(c + f * (kScaleStops[k + 1][j] - c)); }).join(",") + ")";
}
