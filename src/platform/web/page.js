// The page's side of the web backend, put before the game's code by the web build. The game calls
// it through EM_JS functions; it calls the game through the exported quorlin_* functions.
var QuorlinWeb = (function () {
    "use strict";
    const Kind = { Press: 0, Move: 1, Release: 2, Wheel: 3, Back: 4, Text: 5, Resize: 6, Pause: 7 };
    const header = 22;  // floats of one drawing; see WebApp.cpp
    const words = '"DejaVu Sans", "Noto Sans", Roboto, Arial, sans-serif, "Noto Color Emoji"';
    const emoji = '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';

    let canvas = null, context = null;
    const pictures = new Map();  // id -> {image, tints: Map(rgb -> canvas)}
    let frameAsked = false, timer = 0;
    let pressed = -1;  // the pointer that pressed, the only one followed
    let audio = null, audioRate = 44100;
    let notificationsWanted = false;
    const fetches = new Map();  // id -> AbortController
    let syncing = false, dirty = false, failedFlushes = 0;

    const textCanvas = document.createElement("canvas");
    const text = textCanvas.getContext("2d", { willReadFrequently: true });

    const api = {
        page: "",       // the page the game shows now (for tests)
        frames: 0,      // frames run
        drawn: 0,       // frames drawn
        ended: false,   // the run has ended (a replay played to its end)
        drawMs: 0,      // the last drawn frame's time in the browser's canvas
        firstDrawnMs: 0,  // the first drawn frame, in milliseconds after the navigation
    };

    // ---- the frame loop: an animation frame while something moves, a timer at rest ----
    function runFrame() {
        frameAsked = false;
        ++api.frames;
        const wait = Module._quorlin_frame();
        if (wait < 0) {
            api.ended = true;
            return;
        }
        schedule(wait);
    }

    function schedule(wait) {
        if (api.ended) return;
        if (wait === 0) {
            if (timer) clearTimeout(timer);
            timer = 0;
            if (!frameAsked) {
                frameAsked = true;
                requestAnimationFrame(runFrame);
            }
        } else if (isFinite(wait) && !frameAsked) {
            if (timer) clearTimeout(timer);
            timer = setTimeout(() => {
                timer = 0;
                schedule(0);
            }, wait * 1000);
        }
    }

    function send(kind, x, y, amount) {
        Module._quorlin_input(kind, x | 0, y | 0, amount | 0);
        schedule(0);
    }

    // For benchmarks: the next frame draws even an unchanged scene; a tap at a place of the page.
    api.repaint = () => Module._quorlin_repaint();
    api.tap = (x, y) => {
        send(Kind.Press, x, y, 0);
        send(Kind.Release, x, y, 0);
    };

    // ---- the canvas: the whole page at the device's pixel ratio ----
    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(1, Math.round(api.cssWidth() * ratio));
        const height = Math.max(1, Math.round(api.cssHeight() * ratio));
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
    }

    api.cssWidth = () => Math.max(1, Math.round(document.documentElement.clientWidth || window.innerWidth));
    api.cssHeight = () => Math.max(1, Math.round(document.documentElement.clientHeight || window.innerHeight));

    api.upload = function (id, pixels, width, height) {
        const image = document.createElement("canvas");
        image.width = width;
        image.height = height;
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4).slice();
        image.getContext("2d").putImageData(new ImageData(bytes, width, height), 0, 0);
        pictures.set(id, { image, tints: new Map() });
    };

    api.forget = (id) => pictures.delete(id);

    // The picture in a colour: the canvas has no colour modulation, so each tint the game uses
    // is a copy of its own, kept with the picture.
    function tinted(entry, r, g, b) {
        const key = (Math.round(r * 255) << 16) | (Math.round(g * 255) << 8) | Math.round(b * 255);
        if (key === 0xffffff) return entry.image;
        let copy = entry.tints.get(key);
        if (copy) return copy;
        copy = document.createElement("canvas");
        copy.width = entry.image.width;
        copy.height = entry.image.height;
        const c = copy.getContext("2d");
        c.drawImage(entry.image, 0, 0);
        c.globalCompositeOperation = "multiply";
        c.fillStyle = `rgb(${(key >> 16) & 255},${(key >> 8) & 255},${key & 255})`;
        c.fillRect(0, 0, copy.width, copy.height);
        c.globalCompositeOperation = "destination-in";
        c.drawImage(entry.image, 0, 0);
        if (entry.tints.size >= 8) entry.tints.delete(entry.tints.keys().next().value);
        entry.tints.set(key, copy);
        return copy;
    }

    function colour(r, g, b) {
        return `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`;
    }

    // A textured triangle: the picture mapped from its corners' places in it onto the canvas.
    function triangle(image, p) {
        const w = image.width, h = image.height;
        const x0 = p[0], y0 = p[1], u0 = p[2] * w, v0 = p[3] * h;
        const x1 = p[4], y1 = p[5], u1 = p[6] * w, v1 = p[7] * h;
        const x2 = p[8], y2 = p[9], u2 = p[10] * w, v2 = p[11] * h;
        const delta = u0 * v1 + v0 * u2 + u1 * v2 - v1 * u2 - v0 * u1 - u0 * v2;
        if (delta === 0) return;
        context.save();
        context.beginPath();
        context.moveTo(x0, y0);
        context.lineTo(x1, y1);
        context.lineTo(x2, y2);
        context.closePath();
        context.clip();
        context.transform(
            (x0 * v1 + v0 * x2 + x1 * v2 - v1 * x2 - v0 * x1 - x0 * v2) / delta,
            (y0 * v1 + v0 * y2 + y1 * v2 - v1 * y2 - v0 * y1 - y0 * v2) / delta,
            (u0 * x1 + x0 * u2 + u1 * x2 - x1 * u2 - x0 * u1 - u0 * x2) / delta,
            (u0 * y1 + y0 * u2 + u1 * y2 - y1 * u2 - y0 * u1 - u0 * y2) / delta,
            (u0 * v1 * x2 + v0 * x1 * u2 + x0 * u1 * v2 - x0 * v1 * u2 - v0 * u1 * x2 - u0 * x1 * v2) / delta,
            (u0 * v1 * y2 + v0 * y1 * u2 + y0 * u1 * v2 - y0 * v1 * u2 - v0 * u1 * y2 - u0 * y1 * v2) / delta);
        context.drawImage(image, 0, 0);
        context.restore();
    }

    api.draw = function (pointer, length, canvasWidth, canvasHeight) {
        const started = performance.now();
        fit();
        const f = HEAPF32.subarray(pointer >> 2, (pointer >> 2) + length);
        const W = canvas.width, H = canvas.height;
        const scale = Math.min(W / canvasWidth, H / canvasHeight);
        const left = (W - canvasWidth * scale) / 2, top = (H - canvasHeight * scale) / 2;
        const c = context;
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.globalAlpha = 1;
        c.globalCompositeOperation = "source-over";
        if (left >= 0.5 || top >= 0.5) {  // the bars beside the game's canvas
            c.fillStyle = "#000";
            c.fillRect(0, 0, W, H);
        }
        for (let i = 0; i < length;) {
            const kind = f[i], corners = kind === 2 ? f[i + 21] : 0;
            const clipped = f[i + 16] !== 0;
            if (clipped) {
                c.save();
                const x0 = Math.floor(left + f[i + 17] * scale), y0 = Math.floor(top + f[i + 18] * scale);
                c.beginPath();
                c.rect(x0, y0, Math.ceil(left + (f[i + 17] + f[i + 19]) * scale) - x0,
                       Math.ceil(top + (f[i + 18] + f[i + 20]) * scale) - y0);
                c.clip();
            }
            c.globalAlpha = f[i + 14];
            c.globalCompositeOperation = f[i + 15] !== 0 ? "lighter" : "source-over";
            const rotation = f[i + 10];
            // Whole device pixels from edge to edge, so that drawings side by side (the parts of a
            // nine-slice picture) meet without a seam.
            const x0 = Math.round(left + f[i + 6] * scale), y0 = Math.round(top + f[i + 7] * scale);
            const x1 = Math.round(left + (f[i + 6] + f[i + 8]) * scale);
            const y1 = Math.round(top + (f[i + 7] + f[i + 9]) * scale);
            if (kind === 0) {
                c.setTransform(1, 0, 0, 1, 0, 0);
                c.fillStyle = colour(f[i + 11], f[i + 12], f[i + 13]);
                if (rotation === 0) {
                    c.fillRect(x0, y0, x1 - x0, y1 - y0);
                } else {
                    c.setTransform(scale, 0, 0, scale, left, top);
                    c.translate(f[i + 6] + f[i + 8] / 2, f[i + 7] + f[i + 9] / 2);
                    c.rotate(-rotation * Math.PI / 180);
                    c.fillRect(-f[i + 8] / 2, -f[i + 9] / 2, f[i + 8], f[i + 9]);
                }
            } else if (kind === 1) {
                const entry = pictures.get(f[i + 1]);
                if (entry && f[i + 4] > 0 && f[i + 5] > 0) {
                    const image = tinted(entry, f[i + 11], f[i + 12], f[i + 13]);
                    if (rotation === 0) {
                        c.setTransform(1, 0, 0, 1, 0, 0);
                        c.drawImage(image, f[i + 2], f[i + 3], f[i + 4], f[i + 5], x0, y0, x1 - x0, y1 - y0);
                    } else {
                        c.setTransform(scale, 0, 0, scale, left, top);
                        c.translate(f[i + 6] + f[i + 8] / 2, f[i + 7] + f[i + 9] / 2);
                        c.rotate(-rotation * Math.PI / 180);
                        c.drawImage(image, f[i + 2], f[i + 3], f[i + 4], f[i + 5], -f[i + 8] / 2, -f[i + 9] / 2,
                                    f[i + 8], f[i + 9]);
                    }
                }
            } else if (kind === 2) {
                const entry = f[i + 1] ? pictures.get(f[i + 1]) : null;
                c.setTransform(scale, 0, 0, scale, left, top);
                for (let t = 0; t + 2 < corners; t += 3) {
                    const v = i + header + t * 8;
                    c.globalAlpha = f[i + 14] * f[v + 5];
                    if (entry) {
                        const image = tinted(entry, f[v + 2], f[v + 3], f[v + 4]);
                        triangle(image, [f[v], f[v + 1], f[v + 6], f[v + 7], f[v + 8], f[v + 9], f[v + 14], f[v + 15],
                                         f[v + 16], f[v + 17], f[v + 22], f[v + 23]]);
                    } else {
                        c.fillStyle = colour(f[v + 2], f[v + 3], f[v + 4]);
                        c.beginPath();
                        c.moveTo(f[v], f[v + 1]);
                        c.lineTo(f[v + 8], f[v + 9]);
                        c.lineTo(f[v + 16], f[v + 17]);
                        c.closePath();
                        c.fill();
                    }
                }
            }
            if (clipped) c.restore();
            i += header + corners * 8;
        }
        if (++api.drawn === 1) api.firstDrawnMs = performance.now();
        api.drawMs = performance.now() - started;
    };

    // ---- text: the browser's canvas text, emoji from the device's own font ----
    function font(pixelHeight, style) {
        if (style === 2) return `${pixelHeight * 0.8}px ${emoji}`;
        return `${style === 1 ? "bold " : ""}${pixelHeight / 1.17}px ${words}`;
    }

    api.textWidth = function (line, pixelHeight, style) {
        text.font = font(pixelHeight, style);
        return Math.ceil(text.measureText(line).width);
    };

    api.textRender = function (line, pixelHeight, style, out) {
        const width = api.textWidth(line, pixelHeight, style);
        if (width <= 0) return 0;
        textCanvas.width = width;
        textCanvas.height = pixelHeight;
        text.font = font(pixelHeight, style);
        text.fillStyle = "#fff";
        text.textBaseline = "alphabetic";
        const m = text.measureText(line);
        const ascent = m.fontBoundingBoxAscent || pixelHeight * 0.8, descent = m.fontBoundingBoxDescent || pixelHeight * 0.2;
        text.fillText(line, 0, (pixelHeight - ascent - descent) / 2 + ascent);
        const data = text.getImageData(0, 0, width, pixelHeight).data;
        const pixels = _malloc(data.length);
        HEAPU8.set(data, pixels);
        HEAPU32[out >> 2] = pixels;
        return width;
    };

    // ---- our SVG art, read and measured by the browser ----
    api.readSvg = function (source) {
        const parsed = new DOMParser().parseFromString(source, "image/svg+xml");
        const root = parsed.documentElement;
        if (!root || root.nodeName !== "svg" || parsed.getElementsByTagName("parsererror").length) return null;
        const holder = document.createElement("div");
        holder.style.cssText = "position:absolute;left:-100000px;top:0;visibility:hidden";
        const svg = document.importNode(root, true);
        holder.appendChild(svg);
        document.body.appendChild(holder);
        try {
            const box = svg.viewBox && svg.viewBox.baseVal;
            const width = box && box.width ? box.width : parseFloat(svg.getAttribute("width")) || 0;
            const height = box && box.height ? box.height : parseFloat(svg.getAttribute("height")) || 0;
            const rootMatrix = svg.getScreenCTM().inverse();
            const elements = [], index = new Map();
            for (const e of svg.querySelectorAll("[id]")) {
                if (e.closest("defs")) continue;
                let parent = e.parentElement, parentIndex = -1;
                while (parent && parent !== svg) {
                    if (index.has(parent)) { parentIndex = index.get(parent); break; }
                    parent = parent.parentElement;
                }
                const data = {};
                for (const a of e.attributes) if (a.name.startsWith("data-")) data[a.name.slice(5)] = a.value;
                let bounds = [0, 0, 0, 0];
                if (typeof e.getBBox === "function") {
                    const b = e.getBBox();
                    const m = rootMatrix.multiply(e.getScreenCTM());
                    const xs = [], ys = [];
                    const corners = [b.x, b.y, b.x + b.width, b.y, b.x, b.y + b.height, b.x + b.width, b.y + b.height];
                    for (let k = 0; k < 8; k += 2) {
                        const p = new DOMPoint(corners[k], corners[k + 1]).matrixTransform(m);
                        xs.push(p.x);
                        ys.push(p.y);
                    }
                    const x = Math.min(...xs), y = Math.min(...ys);
                    bounds = [x, y, Math.max(...xs) - x, Math.max(...ys) - y];
                }
                index.set(e, elements.length);
                elements.push({ id: e.id, data, parent: parentIndex, bounds });
            }
            return JSON.stringify({ width, height, elements });
        } finally {
            holder.remove();
        }
    };

    // ---- sound: the game's mixer feeds a WebAudio node, made at the first touch ----
    api.prepareAudio = (rate) => { audioRate = rate; };

    function startAudio() {
        if (audio) {
            if (audio.context.state === "suspended" && !document.hidden) audio.context.resume();
            return;
        }
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext) return;
        const context = new AudioContext({ sampleRate: audioRate, latencyHint: "interactive" });
        const frames = 2048;
        const node = context.createScriptProcessor(frames, 0, 2);
        const buffer = _malloc(frames * 4);
        node.onaudioprocess = (e) => {
            const n = e.outputBuffer.length;
            Module._quorlin_mix(buffer, n);
            const samples = HEAP16.subarray(buffer >> 1, (buffer >> 1) + n * 2);
            const left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
            for (let i = 0; i < n; ++i) {
                left[i] = samples[2 * i] / 32768;
                right[i] = samples[2 * i + 1] / 32768;
            }
        };
        node.connect(context.destination);
        audio = { context, node };
    }

    // ---- network ----
    function ended(id, status, error, bytes) {
        const controller = fetches.get(id);
        if (!controller) return;
        fetches.delete(id);
        clearTimeout(controller.timer);
        const errorLength = lengthBytesUTF8(error) + 1;
        const errorText = _malloc(errorLength);
        stringToUTF8(error, errorText, errorLength);
        const body = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, body);
        Module._quorlin_fetch_ended(id, status, errorText, body, bytes.length);
        _free(errorText);
        _free(body);
        schedule(0);
    }

    api.fetch = function (id, method, url, headers, body, timeoutSeconds, maxBytes) {
        const controller = new AbortController();
        fetches.set(id, controller);
        let timedOut = false;
        if (timeoutSeconds > 0)
            controller.timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutSeconds * 1000);
        const init = { method, headers, signal: controller.signal, cache: "no-store", redirect: "error" };
        if (method === "POST" && body.length) init.body = body;
        window.fetch(url, init).then(async (response) => {
            const reader = response.body ? response.body.getReader() : null;
            const parts = [];
            let size = 0;
            while (reader) {
                const read = await reader.read();
                if (read.done) break;
                const value = read.value;
                size += value.length;
                if (size > maxBytes) {
                    controller.abort();
                    ended(id, response.status, "the answer is too large", new Uint8Array(0));
                    return;
                }
                parts.push(value);
            }
            const bytes = new Uint8Array(size);
            let at = 0;
            for (const part of parts) { bytes.set(part, at); at += part.length; }
            ended(id, response.status, "", bytes);
        }).catch((e) => {
            ended(id, 0, timedOut ? "the request timed out" : `cannot reach ${new URL(url).host}: ${e.message || e}`,
                  new Uint8Array(0));
        });
    };

    api.cancelFetch = function (id) {
        const controller = fetches.get(id);
        if (!controller) return;
        fetches.delete(id);
        clearTimeout(controller.timer);
        controller.abort();
    };

    // ---- the data folder in IndexedDB, written back after every save ----
    function flush() {
        if (syncing) {
            dirty = true;
            return;
        }
        syncing = true;
        dirty = false;
        FS.syncfs(false, (error) => {
            syncing = false;
            // A file replaced while it was being copied (a save's temporary file) fails the copy;
            // the next one takes the folder as it is then.
            if (error && ++failedFlushes <= 3) dirty = true;
            else if (error) console.warn("quorlin: the data folder could not be saved:", error);
            else failedFlushes = 0;
            if (dirty) setTimeout(flush, error ? 50 : 0);
        });
    }

    function watchDataFolder() {
        const inData = (path) => typeof path === "string" && path.startsWith("/data/");
        const close = FS.close, rename = FS.rename, unlink = FS.unlink;
        FS.close = function (stream) {
            const wrote = stream && inData(stream.path) && (stream.flags & 3) !== 0;
            const result = close.apply(this, arguments);
            if (wrote) flush();
            return result;
        };
        FS.rename = function (from, to) {
            const result = rename.apply(this, arguments);
            if (inData(to)) flush();
            return result;
        };
        FS.unlink = function (path) {
            const result = unlink.apply(this, arguments);
            if (inData(path)) flush();
            return result;
        };
    }

    // Something written to the data folder is not yet in IndexedDB (for tests).
    api.flushing = () => syncing || dirty;

    api.mountData = function () {
        FS.mkdir("/data");
        FS.mount(IDBFS, {}, "/data");
        addRunDependency("quorlin-data");
        FS.syncfs(true, (error) => {
            if (error) console.warn("quorlin: the data folder could not be read:", error);
            watchDataFolder();
            removeRunDependency("quorlin-data");
        });
    };

    // ---- notifications and links ----
    api.notificationsWanted = () => { notificationsWanted = true; };
    api.notificationsAllowed = () => ("Notification" in window && Notification.permission === "granted" ? 1 : 0);
    api.notify = function (title, body) {
        try {
            new Notification(title, { body, icon: "icons/icon-192.png" });
        } catch (e) {  // phones show notifications only through the service worker
            if (navigator.serviceWorker) navigator.serviceWorker.ready.then((r) => r.showNotification(title, { body }));
        }
    };
    // 1 when a tab opened (a blocker of new windows answers null); the new tab gets no hold on this one.
    api.openUrl = (url) => {
        const tab = window.open(url, "_blank");
        if (!tab) return 0;
        tab.opener = null;
        return 1;
    };
    api.notePage = (page) => { api.page = page; };
    api.copyText = (line) => {
        if (navigator.clipboard) navigator.clipboard.writeText(line).catch(() => {});
    };
    // The player quit from the game's own question: the page says so, with what is saved kept.
    api.closed = () => {
        flush();
        const notice = document.getElementById("notice");
        if (!notice) return;
        notice.textContent = "Quorlin has closed. Reload the page to play again.";
        notice.style.display = "flex";
    };

    // ---- input ----
    function place(e) {
        const r = canvas.getBoundingClientRect();
        return [Math.round(e.clientX - r.left), Math.round(e.clientY - r.top)];
    }

    function firstTouch() {
        startAudio();
        if (notificationsWanted && "Notification" in window && Notification.permission === "default") {
            notificationsWanted = false;
            Notification.requestPermission();
        }
    }

    api.begin = function () {
        canvas = Module.canvas;
        context = canvas.getContext("2d", { alpha: false });
        fit();
        // One finger plays; a second one that joins is ignored.
        canvas.addEventListener("pointerdown", (e) => {
            if (pressed !== -1 || !e.isPrimary || e.button > 0) return;
            pressed = e.pointerId;
            canvas.setPointerCapture(e.pointerId);
            send(Kind.Press, ...place(e));
            e.preventDefault();
        });
        canvas.addEventListener("pointermove", (e) => {
            if (e.pointerId === pressed) send(Kind.Move, ...place(e));
        });
        const release = (e) => {
            if (e.pointerId !== pressed) return;
            pressed = -1;
            send(Kind.Release, ...place(e));
            firstTouch();
        };
        canvas.addEventListener("pointerup", release);
        canvas.addEventListener("pointercancel", release);
        canvas.addEventListener("contextmenu", (e) => e.preventDefault());
        canvas.addEventListener("wheel", (e) => {
            if (e.deltaY === 0) return;
            send(Kind.Wheel, ...place(e), e.deltaY < 0 ? 1 : -1);
            e.preventDefault();
        }, { passive: false });
        window.addEventListener("keydown", (e) => {
            firstTouch();
            if (e.key === "Escape" && !e.repeat) send(Kind.Back, 0, 0, 0);
            else if (e.key === "Backspace") send(Kind.Text, 0, 0, 8);
            else if (e.key.length >= 1 && [...e.key].length === 1 && !e.ctrlKey && !e.metaKey)
                send(Kind.Text, 0, 0, e.key.codePointAt(0));
        });
        // The browser's back (a phone's back button) is the game's back key: one entry of the
        // history stays pushed, and going back from it comes back as the key.
        history.pushState({ quorlin: true }, "");
        window.addEventListener("popstate", () => {
            history.pushState({ quorlin: true }, "");
            send(Kind.Back, 0, 0, 0);
        });
        window.addEventListener("resize", () => {
            fit();
            send(Kind.Resize, api.cssWidth(), api.cssHeight(), 0);
        });
        document.addEventListener("visibilitychange", () => {
            if (audio) {
                if (document.hidden) audio.context.suspend();
                else audio.context.resume();
            }
            if (document.hidden) flush();
            send(Kind.Pause, 0, 0, document.hidden ? 1 : 0);
        });
        window.addEventListener("pagehide", flush);
        schedule(0);
    };

    return api;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(QuorlinWeb.mountData);
Module.postRun = Module.postRun || [];
Module.postRun.push(QuorlinWeb.begin);
