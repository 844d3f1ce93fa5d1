// Keeps a page a watch writes current without a reload: every period the
// sidecar's stamp beside the page is loaded as a script (a page opened from
// disk may not fetch it), and where it is not the stamp of the sidecar shown
// last, a sidecar is, which hands over the new tables, findings and chart
// data; a period in which nothing came in costs the page a few bytes. Where
// the page holds the sidecar the watch's change is from, it loads the change
// (the buckets from the first that changed, the sections that changed), else
// the whole. The charts take theirs through QuorvexPage.update, or .change,
// which keep the zoom and the picks; where those are missing or fail the page
// says so and keeps what it has.
(function () {
  "use strict";
  var source = window.QuorvexLiveSource, stampSource = window.QuorvexLiveStampSource;
  var changeSource = window.QuorvexLiveChangeSource;
  if (!source || !stampSource || !changeSource) {
    return;
  }
  // The stamp of the sidecar shown last; none before the first, which brings the watch's words.
  var shown = null, loading = false;
  // A change that came from a sidecar the page does not hold (the watch wrote the next meanwhile).
  var refused = false;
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
  // there was none (the first outage) or goes comes and goes here too.
  function replaceSections(html) {
    var fresh = new DOMParser().parseFromString(html, "text/html");
    var parts = fresh.querySelectorAll("p#headline, table#order, section#findings");
    for (var i = 0; i < parts.length; i++) {
      var old = document.getElementById(parts[i].id);
      if (old) {
        old.parentNode.replaceChild(document.importNode(parts[i], true), old);
      }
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

  // The parts of the sections a change hands anew, in the order the watch cuts them: the headline,
  // the order, the findings, then after the picture of when, each heading with what follows it.
  function replaceParts(parts) {
    var fresh = document.createElement("template"), i;
    for (i = 0; i < parts.length; i++) {
      if (parts[i] && parts[i].rows) replaceRows(document.getElementById(parts[i].table), parts[i].rows, fresh);
    }
    for (i = 0; i < 3; i++) {
      if (typeof parts[i] !== "string") continue;
      var old = document.getElementById(["headline", "order", "findings"][i]);
      fresh.innerHTML = parts[i];
      if (old && fresh.content.firstElementChild) old.parentNode.replaceChild(fresh.content.firstElementChild, old);
    }
    var starts = [], mark = document.getElementById("when"), n;
    for (n = mark.nextSibling; n && n.nodeName !== "SCRIPT"; n = n.nextSibling) {
      if (n.nodeName === "H2") starts.push(n);
    }
    var end = n;
    for (i = 3; i < parts.length; i++) {
      if (typeof parts[i] !== "string") continue;
      var from = starts[i - 3], to = starts[i - 2] || end;
      while (from && from !== to) {
        var next = from.nextSibling;
        from.parentNode.removeChild(from);
        from = next;
      }
      fresh.innerHTML = parts[i];
      mark.parentNode.insertBefore(fresh.content, to);
    }
  }

  // Of a table, the rows a change hands anew, by their index among its rows: all read at once, and all
  // found before any is replaced, as each replacing has the table's rows counted again from its first.
  function replaceRows(table, rows, fresh) {
    var all = table.rows, old = rows.map(function (row) { return all[row[0]]; });
    fresh.innerHTML = "<table>" + rows.map(function (row) { return row[1]; }).join("") + "</table>";
    var made = Array.prototype.slice.call(fresh.content.firstElementChild.rows);
    old.forEach(function (row, i) { row.replaceWith(made[i]); });
  }

  // A fold of the findings the reader opened stays open as they are replaced.
  function keepingFolds(replace) {
    var opened = Array.prototype.map.call(document.querySelectorAll("#findings details"), function (d) { return d.open; });
    replace();
    var folds = document.querySelectorAll("#findings details");
    for (var k = 0; k < folds.length && k < opened.length; k++) {
      folds[k].open = opened[k];
    }
  }

  // As the page writes its stamps, by the page's own way where its script is there.
  function newestInWords(iso) {
    return typeof window.stamp === "function" ? window.stamp(Date.parse(iso + "Z") / 1000) : iso.replace("T", " ");
  }

  window.QuorvexLive = function (payload) {
    var change = payload.base != null;
    if (change && payload.base !== shown) {
      refused = true;
      return;
    }
    shown = payload.stamp;
    note.setAttribute("data-stamp", shown);
    try {
      keepingFolds(function () {
        if (payload.parts) {
          replaceParts(payload.parts);
        } else {
          replaceSections(payload.html);
        }
      });
      document.documentElement.setAttribute("data-newest", payload.newest);
      document.title = payload.said ? payload.said + " - " + baseTitle : baseTitle;
      var words = "实时更新：最新探测 " + newestInWords(payload.newest);
      if (payload.said) {
        words += "。" + payload.said;
      }
      var page = window.QuorvexPage, take = page && (change ? page.change : page.update);
      if (typeof take === "function" && payload.data) {
        take(payload.data);
      } else {
        words += "。图表无法在此页更新，表格和结论已更新；重新打开页面可看到新的图表。";
      }
      say(words);
    } catch (e) {
      // A change half taken is built on no more: the next period takes the whole.
      if (change) {
        shown = null;
        note.removeAttribute("data-stamp");
      }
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

  // A change where the page holds what it is from, else the whole; and the whole where the change
  // found the page holding something else after all.
  window.QuorvexLiveStamp = function (stamp, base) {
    if (stamp === shown || loading) {
      return;
    }
    loading = true;
    refused = false;
    var whole = function () { load(source, function () { loading = false; }); };
    if (base && base === shown) {
      load(changeSource, function () {
        if (refused) whole(); else loading = false;
      });
    } else {
      whole();
    }
  };

  say("实时更新：每 " + seconds + " 秒");
  window.setInterval(function () { load(stampSource, function () {}); }, seconds * 1000);
})();
