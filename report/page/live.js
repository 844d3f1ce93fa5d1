// Keeps a page a watch writes current without a reload: every period the
// sidecar's stamp beside the page is loaded as a script (a page opened from
// disk may not fetch it), and where it is not the stamp of the sidecar shown
// last, the sidecar is, which hands over the new tables, findings and chart
// data; a period in which nothing came in costs the page a few bytes.
// The charts take theirs through QuorvexPage.update, which keeps the zoom
// and the picks; where that is missing or fails the page says so and keeps
// what it has.
(function () {
  "use strict";
  var source = window.QuorvexLiveSource, stampSource = window.QuorvexLiveStampSource;
  if (!source || !stampSource) {
    return;
  }
  // The stamp of the sidecar shown last; none before the first, which brings the watch's words.
  var shown = null, loading = false;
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

  // The sections a plain page holds, replaced whole: the headline, the order, the findings; and
  // everything after the grids, tables and their words, taken whole, so a table that comes where
  // there was none (the first outage) or goes comes and goes here too. A fold of the findings the
  // reader opened stays open.
  function replaceSections(html) {
    var fresh = new DOMParser().parseFromString(html, "text/html");
    var parts = fresh.querySelectorAll("p#headline, table#order, section#findings");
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
    var mark = document.getElementById("when"), freshMark = fresh.getElementById("when");
    if (!mark || !freshMark) {
      return;
    }
    while (mark.nextSibling && mark.nextSibling.nodeName !== "SCRIPT") {
      mark.parentNode.removeChild(mark.nextSibling);
    }
    var before = mark.nextSibling;
    for (var n = freshMark.nextSibling; n && n.nodeName !== "SCRIPT"; n = n.nextSibling) {
      mark.parentNode.insertBefore(document.importNode(n, true), before);
    }
  }

  // As the page writes its stamps, by the page's own way where its script is there.
  function newestInWords(iso) {
    return typeof window.stamp === "function" ? window.stamp(Date.parse(iso + "Z") / 1000) : iso.replace("T", " ");
  }

  window.QuorvexLive = function (payload) {
    shown = payload.stamp;
    try {
      replaceSections(payload.html);
      document.documentElement.setAttribute("data-newest", payload.newest);
      document.title = payload.said ? payload.said + " - " + baseTitle : baseTitle;
      var words = "实时更新：最新探测 " + newestInWords(payload.newest);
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

  function load(name, done) {
    var script = document.createElement("script");
    script.src = name + "?" + (++loads);
    script.onload = function () {
      failures = 0;
      script.parentNode.removeChild(script);
      done();
    };
    script.onerror = function () {
      script.parentNode.removeChild(script);
      done();
      if (++failures < 2) {
        return;
      }
      say("实时更新已停止：监视已结束或数据文件无法读取，页面保留最后的内容。");
    };
    document.head.appendChild(script);
  }

  window.QuorvexLiveStamp = function (stamp) {
    if (stamp !== shown && !loading) {
      loading = true;
      load(source, function () { loading = false; });
    }
  };

  say("实时更新：每 " + seconds + " 秒");
  window.setInterval(function () { load(stampSource, function () {}); }, seconds * 1000);
})();
