// A line's buckets come at several widths, finest first ("levels"). For the
// span on screen each line is drawn at the finest of its levels that gives
// at most one bucket a pixel column, each figure the exact one of its own
// bucket, so the whole period shows its shape and a zoomed span its single buckets.

// Each level's times in seconds and its failures' share, worked out once: from its from'th bucket on,
// those before it being worked out already.
function withX(level, from) {
  if (!from) {
    withRoom(level);
    level.x = [];
    level.failed = [];
  }
  for (var i = from; i < level.t.length; i++) {
    level.x[i] = level.first + level.t[i] * level.width;
    level.failed[i] = level.f[i] ? level.f[i] / level.n[i] : null;
  }
  level.x.length = level.failed.length = level.t.length;
}
// Room in each column for more buckets than it holds: a column parsed holds only its own, and a change
// that adds a bucket would copy it whole, each column of each level of each line, the first time.
function withRoom(level) {
  Object.keys(level).forEach(function (key) {
    var column = level[key];
    if (Array.isArray(column) && column.length) {
      column.push(column[0]);
      column.pop();
    }
  });
}
// A level as a change to it has it: the buckets before the change's first kept, its own after them;
// told, where asked, since when its buckets changed, came or went (-Infinity where all may have).
function grown(level, change, told) {
  var from = change.from;
  delete change.from;
  told = told || function () {};
  if (!from) {
    withX(change, 0);
    told(-Infinity);
    return change;
  }
  if (!level || level.t.length < from) throw new Error("a change to buckets the page does not hold");
  var since = from < level.x.length ? level.x[from] : Infinity;
  Object.keys(change).forEach(function (key) {
    var column = change[key];
    if (!Array.isArray(column)) {
      if (level[key] !== column) since = -Infinity;
      level[key] = column;
      return;
    }
    // Written over in place, and cut only where the level grew shorter: a column cut and grown again
    // is copied twice.
    var held = level[key];
    for (var i = 0; i < column.length; i++) held[from + i] = column[i];
    if (held.length > from + column.length) held.length = from + column.length;
  });
  withX(level, from);
  told(Math.min(since, from < level.x.length ? level.x[from] : Infinity));
  return level;
}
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
// The index of the bucket of a level that holds the instant t; -1 where none does.
function bucketAt(level, t) {
  var i = firstFrom(level.x, t + 1e-6) - 1;
  return i >= 0 && t < level.x[i] + level.width ? i : -1;
}
