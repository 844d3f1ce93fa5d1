// The legend: one entry a line for all the charts, pointing at one shows its
// band, a click hides or shows it; under the entries, the figures at the
// cursor. Lines picked in the order table carry their band too.
var legendEntries = [], readout = null;

function buildLegend() {
  var legend = document.getElementById("legend");
  legend.textContent = "";
  legendEntries = lines.map(function (line) {
    var entry = document.createElement("button");
    entry.type = "button";
    entry.className = "entry";
    entry.dataset.line = line.name;
    entry.appendChild(swatch(line.colour));
    entry.appendChild(document.createTextNode(line.name));
    entry.addEventListener("click", function () { hidden[line.name] = !hidden[line.name]; refresh(); });
    entry.addEventListener("mouseenter", function () { pointed = line.name; refresh(); });
    entry.addEventListener("mouseleave", function () { pointed = null; refresh(); });
    legend.appendChild(entry);
    return entry;
  });
  readout = document.createElement("div");
  readout.id = "readout";
  legend.appendChild(readout);
}
function swatch(colour) {
  var mark = document.createElement("span");
  mark.className = "swatch";
  mark.style.background = colour;
  return mark;
}
function showPicked() {
  document.querySelectorAll("#order tr[data-line]").forEach(function (row) {
    row.classList.toggle("picked", picked.indexOf(row.dataset.line) >= 0);
  });
}
// A third pick lets the first go. One listener for the order table's rows, however often a watch
// hands the page the table anew.
function listenToPicks() {
  document.addEventListener("click", function (event) {
    var row = event.target.closest("#order tr[data-line]");
    if (!row) return;
    var at = picked.indexOf(row.dataset.line);
    if (at >= 0) picked.splice(at, 1); else picked.push(row.dataset.line);
    if (picked.length > 2) picked.shift();
    showPicked();
    refresh();
  });
}
// A watched log that stopped growing: its entry greyed, how long in its title, as the order table says.
function showStale() {
  legendEntries.forEach(function (entry, i) {
    var stale = lines[i].stale || 0;
    entry.classList.toggle("stale", stale > 0);
    entry.title = stale > 0 ? Math.floor(stale / 60) + " 分钟没有新的探测" : "";
  });
}
