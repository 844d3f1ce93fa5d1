// Keeps a page a watch writes current without a reload: every period the
// sidecar beside the page is loaded as a script (a page opened from disk may
// not fetch it), and it hands over the new tables, findings and chart data.
// The charts take theirs through QuorvexPage.update, which keeps the zoom
// and the picks; where that is missing or fails the page says so and keeps
// what it has.
(function () {
  "use strict";
  var source = window.QuorvexLiveSource;
  if (!source) {
    return;
  }
  var seconds = Math.max(1, window.QuorvexLiveSeconds || 10);
  var loads = 0;
  // The sidecar is replaced every period: one load that finds it missing may have met the moment
  // between the old one going and the new one coming.
  var failures = 0;
  var baseTitle = document.title;
  var note = document.createElement("p");
  note.id = "live";
  var heading = document.querySelector("h1");
  heading.parentNode.insertBefore(note, heading.nextSibling);

  function say(text) {
    note.textContent = text;
  }

  // The sections a plain page holds, replaced whole: the headline, the tables, the findings; a fold of
  // the findings the reader opened stays open.
  function replaceSections(html) {
    var fresh = new DOMParser().parseFromString(html, "text/html");
    var parts = fresh.querySelectorAll("p#headline, table[id], section#findings");
    var opened = Array.prototype.map.call(document.querySelectorAll("#findings details"), function (d) { return d.open; });
    for (var i = 0; i < parts.length; i++) {
      var old = document.getElementById(parts[i].id);
      if (old) {
        old.parentNode.replaceChild(document.importNode(parts[i], true), old);
      }
    }
    var folds = document.querySelectorAll("#findings details");
    for (var k = 0; k < folds.length && k < opened.length; k++) {
      folds[k].open = opened[k];
    }
  }

  window.QuorvexLive = function (payload) {
    try {
      replaceSections(payload.html);
      document.documentElement.setAttribute("data-newest", payload.newest);
      document.title = payload.said ? payload.said + " - " + baseTitle : baseTitle;
      var words = "实时更新：最新探测 " + payload.newest.replace("T", " ");
      if (payload.said) {
        words += "。" + payload.said;
      }
      if (window.QuorvexPage && typeof window.QuorvexPage.update === "function" && payload.data) {
        window.QuorvexPage.update(payload.data);
      } else {
        words += "。图表无法在此页更新，表格和结论已更新；重新打开页面可看到新的图表。";
      }
      say(words);
    } catch (e) {
      say("此页无法更新（" + e + "），保留原来的内容。");
    }
  };

  function load() {
    var script = document.createElement("script");
    script.src = source + "?" + (++loads);
    script.onload = function () {
      failures = 0;
      script.parentNode.removeChild(script);
    };
    script.onerror = function () {
      script.parentNode.removeChild(script);
      if (++failures < 2) {
        return;
      }
      say("实时更新已停止：监视已结束或数据文件无法读取，页面保留最后的内容。");
    };
    document.head.appendChild(script);
  }

  say("实时更新：每 " + seconds + " 秒");
  window.setInterval(load, seconds * 1000);
})();
