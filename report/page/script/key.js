// The grids' key: the colour scale with the medians it stands for, and
// what each mark means, in the rules' own figures.
var kScaleSamples = 6;

function buildKey(scale) {
  var key = document.getElementById("grid-key");
  if (!key) {
    key = document.createElement("div");
    key.id = "grid-key";
    var grids = document.getElementById("grids");
    grids.parentNode.insertBefore(key, grids);
  }
  key.textContent = "";
  var colours = keyRow(key, "颜色：接收数据延时中位数");
  for (var i = 0; i < kScaleSamples; i++) {
    var at = i / (kScaleSamples - 1), value = scale.msAt(at);
    var words = (i === 0 ? "≤ " : i === kScaleSamples - 1 ? "≥ " : "") + value + " ms";
    colours.appendChild(sample({ background: colourAt(at) }, words));
  }
  var marks = keyRow(key, "标记：");
  [[{ mark: "down" }, "整个小时都失败"],
   [{ mark: "outage" }, "有 " + duration(rules.outageSeconds) + " 以上的连续失败"],
   [{ mark: "loss" }, "零散失败超过探测的 " + rules.lossPercent + " %（至少 " + kLeastLost + " 次）"],
   [{ mark: "outage", shared: "1" }, "所有线路同时失败"],
   [{ speed: "slow" }, "这条线路变慢的时段"],
   [{ speed: "faster" }, "比另一条线路快的时段"],
   [{ none: true }, "没有探测"]].forEach(function (entry) { marks.appendChild(sample(entry[0], entry[1])); });
}
function keyRow(key, title) {
  var row = document.createElement("div");
  row.className = "key-row";
  var words = document.createElement("span");
  words.className = "key-title";
  words.textContent = title;
  row.appendChild(words);
  key.appendChild(row);
  return row;
}
// A cell as the grids draw it, with its words beside it.
function sample(look, words) {
  var item = document.createElement("span"), box = document.createElement("span");
  item.className = "key-item";
  box.className = "sample" + (look.none ? " none" : "");
  if (look.background) box.style.background = look.background;
  ["mark", "shared", "speed"].forEach(function (name) { if (look[name]) box.dataset[name] = look[name]; });
  if (look.speed) box.appendChild(document.createElement("i"));
  item.appendChild(box);
  item.appendChild(document.createTextNode(words));
  return item;
}
