// Starts the page from the data it carries, and takes new data later:
// window.QuorvexPage.update(data) redraws the charts, the legend and the
// grids from it, keeping the zoom (a view that showed the latest time
// follows the new latest), the hidden and picked lines and the scroll;
// window.QuorvexPage.change(change) takes a change to the data it holds,
// and .held() says what it holds.
function start() {
  var next = JSON.parse(document.getElementById("report-data").textContent);
  arrange();
  listenToPicks();
  listenToClicks();
  listenToResizes();
  listenToSight();
  document.getElementById("whole").addEventListener("click", showWhole);
  window.QuorvexPage = { update: update, change: change, held: held };
  update(next);
}
// The legend and the readout stay in view while the charts under them scroll by.
function arrange() {
  var span = document.getElementById("span").parentNode, block = document.createElement("div"), head = document.createElement("div");
  block.id = "chart-block";
  head.id = "chart-head";
  span.parentNode.insertBefore(block, span);
  head.appendChild(span);
  head.appendChild(document.getElementById("legend"));
  block.appendChild(head);
  block.appendChild(document.getElementById("charts"));
}
// The span to show of new data: the whole period where it was shown, a view of the latest moved to the
// new latest, any other kept.
function nextView(before, wholeBefore) {
  if (!before) return whole;
  var latest = before.max >= wholeBefore.max - 1e-6;
  if (latest && before.min <= wholeBefore.min + 1e-6) return whole;
  if (latest) return { min: Math.max(whole.min, whole.max - (before.max - before.min)), max: whole.max };
  return before;
}
function held() { return { lines: lines, together: together, rules: rules, whole: whole }; }
function update(next) { redraw(function () { hoursChanged(null); take(next); }, false); }
// A change to the data held: the charts and the grids are drawn now where they are in view, else once
// they come into view.
function change(next) { redraw(function () { takeChange(next); }, true); }
function redraw(taking, lazy) {
  var before = charts.length ? view : null, wholeBefore = whole, namesBefore = lines ? names() : null;
  // The scroll, read only before what is drawn anew: reading it lays the page out at once.
  var scroll = null;
  function keepScroll() { scroll = scroll || [window.scrollX, window.scrollY]; }
  taking();
  var empty = !isFinite(whole.min);
  document.getElementById("whole").disabled = empty;
  if (empty) {
    charts.forEach(function (u) { u.destroy(); });
    charts = [];
    chartsReady = false;
    document.getElementById("grids").textContent = "";
    hoursChanged(null);
    document.getElementById("span").textContent = "没有探测";
    return;
  }
  // What to show, kept in view until charts still being made are ready for it.
  view = nextView(before, wholeBefore);
  if (lazy && !inSight.grids) {
    undrawn.grids = true;
  } else {
    drawGrids(keepScroll);
  }
  if (names() !== namesBefore || !charts.length) {
    keepScroll();
    buildLegend();
    chartsReady = false;
    buildCharts(function () {
      chartsReady = true;
      show(view.min, view.max);
      refresh();
    });
  } else if (chartsReady) {
    charts.forEach(function (u) { u.wholeTable = null; });
    // New data leaves the charts as tall as they were: the scroll stays as it is.
    if (lazy && !inSight.charts) undrawn.charts = true;
    else show(view.min, view.max);
  }
  // A watch hands the order table anew: its picked rows are marked again.
  showPicked();
  showStale();
  refresh();
  if (scroll) window.scrollTo(scroll[0], scroll[1]);
}
// Which of the charts and the grids are in view, and which hold older data than the page's.
var inSight = { charts: false, grids: false }, undrawn = { charts: false, grids: false };
// The grids as the data held has them: only their hours that changed where that is all, else anew
// (calling before first, as the scroll must be read before they are).
function drawGrids(before) {
  undrawn.grids = false;
  if (changeGrids()) return;
  if (before) before();
  buildGrids();
}
function listenToSight() {
  var sight = new IntersectionObserver(function (entries) {
    entries.forEach(function (entry) { inSight[entry.target.id] = entry.isIntersecting; });
    if (inSight.charts && undrawn.charts && chartsReady) show(view.min, view.max);
    if (inSight.grids && undrawn.grids) drawGrids();
  });
  sight.observe(document.getElementById("charts"));
  sight.observe(document.getElementById("grids"));
}
start();
