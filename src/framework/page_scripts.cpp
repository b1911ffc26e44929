/*
 * Builds the JavaScript the windows run in their pages. The bootstrap script makes
 * window.__orvoTransport, a promise that resolves once the web channel is connected; the framework
 * scripts build window.__ORVO__.invoke on that promise and then hang the plug-ins' entries on it,
 * so they must run after the bootstrap and in the order returned. The other builders make one-off
 * scripts that tell a page about its window's opening, probe whether a frame was drawn, and send
 * clicked links to the opener.
 */
#include "framework/page_scripts.h"

namespace orvo::framework {

std::string bridge_bootstrap_script() {
  // The guard makes a second injection into the same page do nothing; until qt.webChannelTransport
  // exists, connect tries again every 5 ms.
  return R"js((function () {
  if (window.__orvoTransport) return;
  window.__orvoTransport = new Promise(function (resolve) {
    function connect() {
      // The engine installs qt.webChannelTransport at document creation too; order is not promised.
      if (!(window.qt && window.qt.webChannelTransport)) { setTimeout(connect, 5); return; }
      new QWebChannel(window.qt.webChannelTransport, function (channel) {
        var bridge = channel.objects.bridge;
        resolve({
          send: function (message) { bridge.send(message); },
          onMessage: function (listener) { bridge.message.connect(listener); }
        });
      });
    }
    connect();
  });
})();)js";
}

// The first script defines window.__ORVO__, which the three after it extend.
std::vector<std::string> framework_page_scripts() {
  // Replies are matched to pending calls by id; text that is not JSON, has no pending id or
  // carries an event field is ignored, and a matched reply settles its promise by message.ok with
  // message.value. __ORVO__ is defined non-enumerable and cannot be reassigned, but its object can
  // still be extended by the later scripts.
  return {
      R"js((function () {
  if (window.__ORVO__) return;
  var pending = new Map();
  var nextId = 1000000000;
  var ready = window.__orvoTransport.then(function (transport) {
    transport.onMessage(function (text) {
      var message;
      try { message = JSON.parse(text); } catch (e) { return; }
      var call = pending.get(message.id);
      if (!call || message.event !== undefined) return;
      pending.delete(message.id);
      (message.ok ? call.resolve : call.reject)(message.value);
    });
    return transport;
  });
  function invoke(cmd, args) {
    return ready.then(function (transport) {
      return new Promise(function (resolve, reject) {
        var id = nextId++;
        pending.set(id, { resolve: resolve, reject: reject });
        transport.send(JSON.stringify({ id: id, cmd: cmd, args: args || {} }));
      });
    });
  }
  Object.defineProperty(window, "__ORVO__", { value: { invoke: invoke }, enumerable: false });
})();)js",
      R"js((function () {
  var core = window.__ORVO__;
  core.clipboard = {
    writeText: function (text) { return core.invoke("plugin:clipboard-manager|write_text", { text: text }); },
    readText: function () { return core.invoke("plugin:clipboard-manager|read_text", {}); }
  };
})();)js",
      R"js((function () {
  var core = window.__ORVO__;
  core.globalShortcut = {
    register: function (shortcut) { return core.invoke("plugin:global-shortcut|register", { shortcut: shortcut }); }
  };
})();)js",
      R"js((function () {
  var core = window.__ORVO__;
  core.opener = {
    openUrl: function (url) { return core.invoke("plugin:opener|open_url", { url: url }); }
  };
})();)js",
  };
}

// For opening 3 of a closed window this gives "window.__orvoWindowOpening = 3;
// window.__orvoWindowOpen = false;" followed by the event dispatch.
std::string window_opening_script(int opening, bool open) {
  return "window.__orvoWindowOpening = " + std::to_string(opening) + "; window.__orvoWindowOpen = " +
         (open ? "true" : "false") + "; window.dispatchEvent(new Event(\"orvo-window-opening\"));";
}

// The script is a function expression called with the watch number appended: watch 7 ends the text
// with "})(7)". The first look for a new watch arms two nested animation frames and answers false;
// later looks answer true once the inner frame has set the flag. Each true answer switches the
// mark between two near-transparent backgrounds, so every look changes the style.
std::string frame_drawn_probe_script(int watch) {
  return R"js((function (watch) {
  // The engine's first empty document is complete at once; only the page's own counts.
  if (document.readyState !== "complete" || location.protocol === "about:") return false;
  // An earlier watch's frames may still be pending: only frames asked for by this one count.
  if (window.__orvoFrameWatch !== watch) {
    window.__orvoFrameWatch = watch;
    window.__orvoFrameDrawn = false;
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { if (window.__orvoFrameWatch === watch) window.__orvoFrameDrawn = true; });
    });
    return false;
  }
  if (window.__orvoFrameDrawn !== true) return false;
  // Drawn: each later look draws one more frame, whatever the page shows, so that the view
  // renders after the answer; an empty document draws no frame of its own, and its last one
  // may have reached the view before the answer did.
  var mark = document.getElementById("__orvo_frame_mark");
  if (!mark) {
    mark = document.createElement("div");
    mark.id = "__orvo_frame_mark";
    mark.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none";
    document.documentElement.appendChild(mark);
  }
  mark.style.background = mark.style.background === "rgba(0, 0, 0, 0.004)" ? "rgba(0, 0, 0, 0.008)" : "rgba(0, 0, 0, 0.004)";
  return true;
})()js" + std::to_string(watch) + ")";
}

// Only unhandled plain left clicks count, on links with target _blank or opened with Ctrl or
// Shift. A relative href is resolved against the page's address, and only http, https, mailto and
// tel links are taken over; the call needs __ORVO__.opener from framework_page_scripts.
std::string open_clicked_links_script() {
  return R"js((function () {
  document.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var link = event.target && event.target.closest ? event.target.closest("a[href]") : null;
    if (!link) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    var url;
    try { url = new URL(link.href, window.location.href); } catch (e) { return; }
    if (["http:", "https:", "mailto:", "tel:"].indexOf(url.protocol) < 0) return;
    event.preventDefault();
    window.__ORVO__.opener.openUrl(url.href);
  });
})();)js";
}

}  // namespace orvo::framework
