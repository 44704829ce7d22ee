// Links meant for a new window (target "_blank") to web, mail and phone addresses open in the
// system's default handler. Mail and phone links never show a page, so they go there whatever
// their target (the web view itself hands no scheme it does not know to the system). Every other
// click is left alone: the window refuses foreign pages on its own.
(function () {
  "use strict";
  const host = window.__NORVA_HOST__;
  if (!host || !document.body) return;
  const openable = /^(https?:\/\/|mailto:|tel:)/;
  const noPage = /^(mailto:|tel:)/;
  document.body.addEventListener("click", function (event) {
    const anchor = event.target instanceof Element ? event.target.closest("a") : null;
    if (!anchor) return;
    const address = typeof anchor.href === "string" ? anchor.href : "";
    if (address === "" || !openable.test(address)) return;
    if (anchor.target !== "_blank" && !noPage.test(address)) return;
    event.preventDefault();
    host.invoke("plugin:shell|open", { path: address }).catch(function (error) {
      console.warn("[Shell] open failed:", error);
    });
  });
})();
