#include "hosts/web/web_content_fetcher.h"

#include <emscripten.h>

#include <string>

// NOLINTBEGIN: the JavaScript below is not C++
// clang-format off
// Whether a resource path's file is settled: in the page's file system, or known to be
// missing. The first ask fetches it from the server; a file that is not left on the server
// (packed with the page, or no such file) is settled from the start.
EM_JS(int, tandrel_js_content_settled, (const char* resource), {
    const page = globalThis.tandrelPage;
    const path = UTF8ToString(resource);
    let state = page.content.get(path);
    if (state === undefined) {
        const names = page.lazy.get(path);
        if (!names) return 1;
        state = {settled : false};
        page.content.set(path, state);
        // A level asked for: with the service worker keeping what is fetched, the next few
        // levels are fetched ahead too, to be played offline.
        const digits = path.startsWith("Pictures/Picture_") ? path.substring(17) : "";
        if (digits && String(parseInt(digits, 10)).padStart(digits.length, "0") === digits &&
            navigator.serviceWorker && navigator.serviceWorker.controller) {
            const n = parseInt(digits, 10);
            const pad = k => String(k).padStart(digits.length, "0");
            for (let k = n + 1; k <= n + 3; ++k) {
                for (const ahead of["Pictures/Picture_" + pad(k), "Photos/p_" + pad(k) + "a", "Photos/p_" + pad(k) + "b"]) {
                    const dot = ahead.lastIndexOf("/");
                    for (const name of page.lazy.get(ahead) || [])
                        fetch("content/" + ahead.substring(0, dot) + "/" + encodeURIComponent(name)).catch(() => {});
                }
            }
        }
        const dir = path.substring(0, path.lastIndexOf("/"));
        let left = names.length;
        for (const name of names) {
            const url = "content/" + dir + "/" + encodeURIComponent(name);
            const abort = new AbortController();
            const timer = setTimeout(() => abort.abort(), 30000);
            fetch(url, {signal : abort.signal})
                .then(response => {
                    if (!response.ok) throw new Error("HTTP " + response.status);
                    return response.arrayBuffer();
                })
                .then(bytes => FS.writeFile("/content/" + dir + "/" + name, new Uint8Array(bytes)))
                .catch(e => console.error("cannot fetch " + url + ": " +
                                          (e.name === "AbortError" ? "no answer in 30 s" : e.message)))
                .finally(() => {
                    clearTimeout(timer);
                    if (--left === 0) state.settled = true;
                });
        }
    }
    return state.settled ? 1 : 0;
});
// clang-format on
// NOLINTEND

namespace tandrel {

bool WebContentFetcher::Settled(std::string_view path) {
    const std::string resource(path);
    return tandrel_js_content_settled(resource.c_str()) == 1;
}

}  // namespace tandrel
