// Times as the page writes them. Every time is seconds on the log's own clock,
// read as UTC, and written as the log writes its stamps.
function utc(seconds) { return new Date(seconds * 1000); }

// As the log writes a stamp: the date always, the time as far as its last part that is not 0.
function stamp(seconds) {
  var d = utc(Math.round(seconds));
  return dayText(d, true) + clockText(d);
}
// The time of day alone, as far as its last part that is not 0; nothing at midnight.
function clockText(d) {
  var h = d.getUTCHours(), m = d.getUTCMinutes(), s = d.getUTCSeconds(), text = "";
  if (h || m || s) text += h + "时";
  if (m || s) text += m + "分";
  if (s) text += s + "秒";
  return text;
}
function dayText(d, withYear) {
  return (withYear ? d.getUTCFullYear() + "年" : "") + (d.getUTCMonth() + 1) + "月" + d.getUTCDate() + "日";
}
// An axis label a step apart from the next: the date where the step is days or the day begins.
function tick(seconds, step) {
  var d = utc(seconds), h = d.getUTCHours(), m = d.getUTCMinutes();
  if (step >= 86400 || (h === 0 && m === 0 && d.getUTCSeconds() === 0)) return dayText(d, false);
  if (step >= 60 || d.getUTCSeconds() === 0) return h + "时" + (m ? m + "分" : "");
  return m + "分" + d.getUTCSeconds() + "秒";
}
function two(n) { return (n < 10 ? "0" : "") + n; }
// A day as the grids' and the days table's cells name it: 2026-12-04.
function isoDay(day) {
  var d = utc(day * 86400);
  return d.getUTCFullYear() + "-" + two(d.getUTCMonth() + 1) + "-" + two(d.getUTCDate());
}
// The start of a day so named, in seconds; NaN for any other text.
function dayStart(text) {
  var parts = /^(\d{4})-(\d{2})-(\d{2})/.exec(text || "");
  return parts ? Date.UTC(+parts[1], parts[2] - 1, +parts[3]) / 1000 : NaN;
}
// A length in words, as the report's tables write it.
function duration(seconds) {
  var days = Math.floor(seconds / 86400), hours = Math.floor(seconds / 3600) % 24,
      minutes = Math.floor(seconds / 60) % 60, s = seconds % 60;
  if (days > 0) return days + "天" + hours + "小时" + minutes + "分";
  if (hours > 0) return hours + "小时" + minutes + "分";
  if (minutes > 0) return minutes + "分" + s + "秒";
  return s + "秒";
}
