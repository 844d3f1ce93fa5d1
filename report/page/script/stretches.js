// The stretches of failures the report lists: each line's outages (of at
// least the rules' outage threshold) and the stretches in which every line
// that was probed failed at once. A page whose data has none of them
// simply lists none.

// A line's outages as objects, longest first as the data gives them.
function outagesOf(line) {
  return (line.outages || []).map(function (o) {
    return { from: o[0], seconds: o[1], probes: o[2], steps: o[3], shared: o[4] === 1 };
  });
}
function togetherOf(data) {
  return (data.together || []).map(function (t) { return { from: t[0], seconds: t[1] }; });
}
// The stretches that overlap [from, to), in their order.
function overlapping(stretches, from, to) {
  return stretches.filter(function (s) { return s.from < to && s.from + s.seconds > from; });
}
// The stretch that holds the instant t, or null.
function holding(stretches, t) { return overlapping(stretches, t, t + 1e-6)[0] || null; }
var kStepNames = [[1, "连接失败"], [2, "发送数据失败"], [4, "接收数据失败"]];
function stepsText(steps) {
  return kStepNames.filter(function (s) { return steps & s[0]; }).map(function (s) { return s[1]; }).join("、");
}
// A stretch in words: its length, its start and its end, and which step failed in it.
function stretchText(s) {
  var steps = s.steps ? "，" + stepsText(s.steps) : "";
  return duration(s.seconds) + "（" + stamp(s.from) + " 至 " + stamp(s.from + s.seconds) + steps + "）";
}
