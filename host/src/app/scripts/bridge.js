// The page's door to the host: window.__NORVA_HOST__ = { invoke, listen }.
// Installed only on the application's own origins; the per-process key stays in
// this closure and travels with every call.
(function () {
  "use strict";
  const trustedOrigins = __NORVA_TRUSTED_ORIGINS__;
  if (!trustedOrigins.includes(window.location.origin)) return;
  if (window.__NORVA_HOST__) return;

  const hostKey = "__NORVA_KEY__";
  const pending = new Map();
  const listeners = new Map();
  let nextCallId = 1;

  /*__QWEBCHANNEL__*/

  function decode(valueJson) {
    return JSON.parse(valueJson)[0];
  }

  function handleReply(callId, ok, resultJson) {
    const call = pending.get(callId);
    if (!call) return;
    pending.delete(callId);
    const result = decode(resultJson);
    if (ok) call.resolve(result);
    else call.reject(result);
  }

  function handleEvent(event, payloadJson) {
    const handlers = listeners.get(event);
    if (!handlers) return;
    const payload = decode(payloadJson);
    for (const handler of Array.from(handlers)) {
      try {
        handler(payload);
      } catch (error) {
        console.error("[Host] listener for", event, "failed:", error);
      }
    }
  }

  const hostReady = new Promise(function (resolve) {
    function connect() {
      const transport = window.qt && window.qt.webChannelTransport;
      if (!transport) return false;
      new QWebChannel(transport, function (channel) {
        const host = channel.objects.norvaHost;
        host.replied.connect(handleReply);
        host.hostEvent.connect(handleEvent);
        resolve(host);
      });
      return true;
    }
    if (connect()) return;
    // The transport can appear a moment after document creation.
    const timer = setInterval(function () {
      if (connect()) clearInterval(timer);
    }, 5);
  });

  function invoke(command, args) {
    if (typeof command !== "string" || command === "") return Promise.reject("command must be a name");
    let argumentsJson;
    try {
      argumentsJson = JSON.stringify(args === undefined || args === null ? {} : args);
    } catch (error) {
      return Promise.reject("arguments of " + command + " are not JSON: " + error);
    }
    return hostReady.then(function (host) {
      return new Promise(function (resolve, reject) {
        const callId = nextCallId++;
        pending.set(callId, { resolve: resolve, reject: reject });
        host.invoke(hostKey, callId, command, argumentsJson);
      });
    });
  }

  function listen(event, handler) {
    if (typeof event !== "string" || typeof handler !== "function") {
      return Promise.reject("listen needs an event name and a handler");
    }
    let handlers = listeners.get(event);
    if (!handlers) {
      handlers = new Set();
      listeners.set(event, handlers);
    }
    const entry = function (payload) {
      handler(payload);
    };
    handlers.add(entry);
    return Promise.resolve(function unlisten() {
      handlers.delete(entry);
    });
  }

  Object.defineProperty(window, "__NORVA_HOST__", {
    value: Object.freeze({ invoke: invoke, listen: listen }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
