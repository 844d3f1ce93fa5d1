// Starts the page from the data it carries, and takes new data later:
// window.QuorvexPage.update(data) redraws the charts, the legend and the
// grids from it, keeping the zoom (a view that showed the latest time
// follows the new latest), the hidden and picked lines and the scroll.
function start() {
  var next = JSON.parse(document.getElementById("report-data").textContent);
  arrange();
  listenToPicks();
  listenToClicks();
  listenToResizes();
  document.getElementById("whole").addEventListener("click", showWhole);
  window.QuorvexPage = { update: update };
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
function update(next) {
  var before = charts.length ? view : null, wholeBefore = whole, namesBefore = lines ? names() : null;
  var x = window.scrollX, y = window.scrollY;
  take(next);
  var empty = !isFinite(whole.min);
  document.getElementById("whole").disabled = empty;
  if (empty) {
    charts.forEach(function (u) { u.destroy(); });
    charts = [];
    chartsReady = false;
    document.getElementById("grids").textContent = "";
    document.getElementById("span").textContent = "没有探测";
    return;
  }
  // What to show, kept in view until charts still being made are ready for it.
  view = nextView(before, wholeBefore);
  buildGrids();
  if (names() !== namesBefore || !charts.length) {
    buildLegend();
    chartsReady = false;
    buildCharts(function () {
      chartsReady = true;
      show(view.min, view.max);
      refresh();
    });
  } else if (chartsReady) {
    charts.forEach(function (u) { u.wholeTable = null; });
    show(view.min, view.max);
  }
  // A watch hands the order table anew: its picked rows are marked again.
  showPicked();
  showStale();
  refresh();
  window.scrollTo(x, y);
}
start();
