// What an hour's cell says besides its colour. Its mark is graded by how
// much failed in it: down where every probe failed, outage where it holds a
// listed stretch of failures, loss where scattered failures pass the rules'
// share, none otherwise; a lost probe or two leave a cell as it was. Shared
// where every line failed with it. Slow or faster where the findings name
// the hour.
var kLeastLost = 3;

function markOf(line, start, probes, failed) {
  if (!failed) return "";
  if (failed === probes) return "down";
  if (overlapping(line.stretches, start, start + 3600).some(function (s) { return s.seconds >= rules.outageSeconds; }))
    return "outage";
  return failed >= kLeastLost && failed * 100 > rules.lossPercent * probes ? "loss" : "";
}
function sharedIn(line, start) {
  return overlapping(together, start, start + 3600).length > 0 ||
         overlapping(line.stretches, start, start + 3600).some(function (s) { return s.shared; });
}
function longestIn(line, start) {
  return overlapping(line.stretches, start, start + 3600).reduce(function (longest, s) {
    return longest && longest.seconds >= s.seconds ? longest : s;
  }, null);
}
// The hours the findings name, by line: [{ speed: "slow" or "faster", hours: "20-23", other }].
function speedSpans() {
  var spans = {};
  function add(name, span) { (spans[name] = spans[name] || []).push(span); }
  document.querySelectorAll('#findings li[data-kind="slow-hours"], #findings li[data-kind="better-hours"]').forEach(function (li) {
    add(li.dataset.line, { speed: li.dataset.kind === "slow-hours" ? "slow" : "faster", hours: li.dataset.hours, other: li.dataset.other });
  });
  return spans;
}
function inHours(hour, span) {
  var ends = span.split("-").map(Number);
  return ends[0] < ends[1] ? hour >= ends[0] && hour < ends[1] : hour >= ends[0] || hour < ends[1];
}
