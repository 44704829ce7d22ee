// Links meant for a new window (target "_blank") to web, mail and phone addresses
// open in the system's default handler; every other click is left alone.
(function () {
  "use strict";
  const host = window.__NORVA_HOST__;
  if (!host || !document.body) return;
  const openable = /^(https?:\/\/|mailto:|tel:)/;
  document.body.addEventListener("click", function (event) {
    const anchor = event.target instanceof Element ? event.target.closest("a") : null;
    if (!anchor || anchor.target !== "_blank") return;
    const address = typeof anchor.href === "string" ? anchor.href : "";
    if (address === "" || !openable.test(address)) return;
    event.preventDefault();
    host.invoke("plugin:shell|open", { path: address }).catch(function (error) {
      console.warn("[Shell] open failed:", error);
    });
  });
})();
