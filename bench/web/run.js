// Measures the web edition in headless Chromium on this machine: the bytes a
// first visit transfers, the time from navigation to the title screen drawn
// (against bench/web/floor/, a page that only fetches the font and draws the
// same screen) and where that time goes, the page's CPU time over 5 s of
// waiting for a key, and the time from a key event to its echo drawn. Prints
// Markdown tables for docs/performance.md.
//
// usage: node bench/web/run.js [--smoke] [--trace FILE]   (after cmake --build
// --preset web, and npm ci in tests/web for puppeteer-core); --trace writes
// a DevTools trace of one more load of the site, for the Performance panel.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const helper = require.resolve('../../tests/web/browser.js');
const { serve, launch, site } = require(helper);

const smoke = process.argv.includes('--smoke');
const trace_at = process.argv.includes('--trace') ? process.argv[process.argv.indexOf('--trace') + 1] : null;
const loads = smoke ? 3 : 30;
// The first loads of a new browser start its processes and caches.
const warm_loads = smoke ? 1 : 3;
const idle_ms = smoke ? 1000 : 5000;
const keys = smoke ? 5 : 40;

const title_file = path.resolve(__dirname, '..', '..', 'tests', 'golden', 'title.txt');
const title = fs.readFileSync(title_file, 'utf8').split('\n').slice(0, 25);
const title_row = title[2].trim();

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// The helper serves the folder MIRQUON_SITE names when it is loaded: the floor
// page gets a second copy of it, so both are served alike.
function serve_folder(folder) {
    const saved = process.env.MIRQUON_SITE;
    process.env.MIRQUON_SITE = folder;
    delete require.cache[helper];
    try {
        return require(helper).serve();
    } finally {
        delete require.cache[helper];
        if (saved === undefined)
            delete process.env.MIRQUON_SITE;
        else
            process.env.MIRQUON_SITE = saved;
    }
}

// The floor page in a folder of its own, beside the site's font; the folder
// goes when the process ends, however the measures end.
function floor_folder() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'mirquon-floor-'));
    process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
    const source = path.join(__dirname, 'floor');
    for (const name of fs.readdirSync(source))
        fs.copyFileSync(path.join(source, name), path.join(folder, name));
    fs.copyFileSync(path.join(site, '..', 'font-8x16.bin'), path.join(folder, 'font-8x16.bin'));
    return folder;
}

// Runs in the page before its own scripts: the time of the first of each
// step, from navigation. 'drawn' is the end of the drawing on the document's
// canvas that put the title there; 'frame' is the animation frame after it.
// The pixels kept are those of the canvas last given image data, at one pixel
// per font pixel.
function watch(title_row, keep_pixels) {
    const marks = {};
    const first = (name) => { if (!(name in marks)) marks[name] = performance.now(); };
    let ready;
    window.bench = { marks, ready: new Promise((resolve) => { ready = resolve; }) };
    const wrap = (owner, name, label) => {
        const f = owner[name];
        owner[name] = function (...args) {
            first(`${label} called`);
            const result = f.apply(this, args);
            Promise.resolve(result).then(() => first(`${label} done`), () => {});
            return result;
        };
    };
    for (const name of ['compile', 'compileStreaming', 'instantiate', 'instantiateStreaming'])
        wrap(WebAssembly, name, `WebAssembly.${name}`);
    wrap(window, 'fetch', 'fetch');
    wrap(HTMLCanvasElement.prototype, 'getContext', 'getContext');
    // The title is looked for once the page's script has returned, so that
    // asking for its rows delays nothing; the time is that of the last draw
    // on the document's canvas before then (the site draws on one of its own
    // first).
    let last_put = null, pending = null;
    const drew = (context, put) => {
        if ('drawn' in marks)
            return;
        if (put)
            last_put = context;
        if (!context.canvas.isConnected)
            return;
        const now = performance.now();
        if (pending !== null) {
            pending.at = now;
            return;
        }
        pending = { at: now };
        queueMicrotask(() => {
            const { at } = pending;
            pending = null;
            let rows = null;
            try { rows = window.mirquon.shown_rows(); } catch (e) { /* not ready */ }
            if (!rows || !rows[2] || !rows[2].includes(title_row))
                return;
            marks.drawn = at;
            performance.mark('title drawn', { startTime: at });
            if (keep_pixels) {
                const source = last_put || context, c = source.canvas;
                window.bench.shown = { rows, width: c.width, height: c.height,
                    pixels: Array.from(source.getImageData(0, 0, c.width, c.height).data) };
                try { window.bench.shown.cursor = window.mirquon.frame().slice(4001, 4004); } catch (e) { /* the floor has none */ }
            }
            requestAnimationFrame(() => {
                first('frame');
                performance.mark('next animation frame', { startTime: marks.frame });
                ready();
            });
        });
    };
    for (const name of ['putImageData', 'drawImage']) {
        const f = CanvasRenderingContext2D.prototype[name];
        CanvasRenderingContext2D.prototype[name] = function (...args) {
            f.apply(this, args);
            drew(this, name === 'putImageData');
        };
    }
}

// One load in a fresh browser context, so nothing is cached: the marks, the
// navigation's own times and each file's fetch, in ms from navigation.
async function load(browser, url, keep_pixels = false) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(watch, title_row, keep_pixels);
        await page.goto(url);
        return await page.evaluate(() => Promise.race([
            window.bench.ready,
            new Promise((resolve, reject) => setTimeout(() => reject(new Error('no title drawn in 10 s')), 10000)),
        ]).then(() => {
            const n = performance.getEntriesByType('navigation')[0];
            return {
                marks: window.bench.marks, shown: window.bench.shown,
                html: { start: n.requestStart, end: n.responseEnd },
                parsed: n.domInteractive,
                paint: Object.fromEntries(performance.getEntriesByType('paint').map((p) => [p.name, p.startTime])),
                files: performance.getEntriesByType('resource').map((r) => ({
                    name: new URL(r.name).pathname.slice(1), start: r.startTime, end: r.responseEnd })),
            };
        }));
    } finally {
        await context.close();
    }
}

// The floor page must show what the site's first title frame shows: cells
// differ only where the site's rows do (its prompt below the title) or
// under its cursor.
function check_floor(site_load, floor_load) {
    const s = site_load.shown, f = floor_load.shown;
    const rows = f.rows.map((r) => r.padEnd(80));
    if (JSON.stringify(f.rows) !== JSON.stringify(title.map((r) => r.trimEnd())))
        throw new Error(`bench/web/floor/index.html does not show ${title_file}`);
    if (s.width !== f.width || s.height !== f.height)
        throw new Error(`the floor's canvas is ${f.width}x${f.height}, the site's ${s.width}x${s.height}`);
    const site_rows = s.rows.map((r) => r.padEnd(80));
    for (let i = 0; i < s.pixels.length; i += 4) {
        if (s.pixels[i] === f.pixels[i] && s.pixels[i + 1] === f.pixels[i + 1] && s.pixels[i + 2] === f.pixels[i + 2])
            continue;
        const x = (i / 4) % s.width, y = Math.floor(i / 4 / s.width);
        const row = Math.floor((y - 8) / 16), column = Math.floor((x - 8) / 8);
        const in_text = row >= 0 && row < 25 && column >= 0 && column < 80;
        const cursor = s.cursor && s.cursor[2] && row === s.cursor[0] - 1 && column === s.cursor[1] - 1;
        if (!in_text || (site_rows[row][column] === rows[row][column] && !cursor))
            throw new Error(`the floor page's pixel (${x}, ${y}) is not the site's`);
    }
}

// Medians of a page's steps, in order of their start; a step is left out
// where a load lacks it or it would end before it starts.
function split(results) {
    const steps = [];
    const add = (name, start, end) => {
        const pairs = results.map((r) => [start(r), end(r)])
            .filter(([a, b]) => a !== undefined && b !== undefined && b >= a);
        if (pairs.length === results.length)
            steps.push({ name, start: median(pairs.map((p) => p[0])), end: median(pairs.map((p) => p[1])) });
    };
    const file = (r, name) => r.files.find((f) => f.name === name);
    const m = (...names) => (r) => names.map((n) => r.marks[n]).find((t) => t !== undefined);
    add('index.html, request to last byte', (r) => r.html.start, (r) => r.html.end);
    add('index.html parsed (DOM interactive)', () => 0, (r) => r.parsed);
    for (const { name } of results[0].files)
        add(`fetch of ${name}`, (r) => file(r, name)?.start, (r) => file(r, name)?.end);
    const last_module = (r) => {
        const ends = r.files.filter((f) => f.name.endsWith('.js')).map((f) => f.end);
        return ends.length > 0 ? Math.max(...ends) : undefined;
    };
    add('modules linked and run: last module fetched to the first fetch()', last_module, m('fetch called'));
    for (const name of ['compileStreaming', 'compile', 'instantiateStreaming', 'instantiate'])
        add(`WebAssembly.${name}`, m(`WebAssembly.${name} called`), m(`WebAssembly.${name} done`));
    add('page set-up: compiled to instantiate called', m('WebAssembly.compileStreaming done', 'WebAssembly.compile done'),
        m('WebAssembly.instantiate called'));
    add('program runs to its first frame: instantiated to the first getContext',
        m('WebAssembly.instantiate done', 'WebAssembly.instantiateStreaming done'), m('getContext called'));
    add('the screen made and its first frame drawn: getContext to the title on the canvas', m('getContext called'), m('drawn'));
    add('the next animation frame', m('drawn'), m('frame'));
    add('first contentful paint', () => 0, (r) => r.paint['first-contentful-paint']);
    return steps.sort((a, b) => a.start - b.start || a.end - b.end);
}

// The title screen and its prompt, for the later measures, which run without
// the marks.
async function until_title(page, url) {
    await page.goto(url);
    await page.waitForFunction((row) => {
        try { return window.mirquon.shown_rows()[2].includes(row); } catch (e) { return false; }
    }, { polling: 20 }, title_row);
}

async function main() {
    const server = await serve();
    const floor_dir = floor_folder();
    const floor = await serve_folder(floor_dir);
    const browser = await launch();
    const results = {};
    const site_loads = [];
    const floor_loads = [];
    try {
        check_floor(await load(browser, server.url, true), await load(browser, floor.url, true));

        // Site and floor in turn, a fresh context each time, nothing cached.
        for (let i = 0; i < warm_loads + loads; i++) {
            const before = server.sent;
            const s = await load(browser, server.url);
            results.bytes = server.sent - before;
            const f = await load(browser, floor.url);
            if (i >= warm_loads) {
                site_loads.push(s);
                floor_loads.push(f);
            }
        }
        for (const k of ['drawn', 'frame']) {
            results[`site_${k}`] = median(site_loads.map((r) => r.marks[k]));
            results[`floor_${k}`] = median(floor_loads.map((r) => r.marks[k]));
        }
        results.split = split(site_loads);
        results.floor_split = split(floor_loads);

        if (trace_at) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.evaluateOnNewDocument(watch, title_row, false);
            await page.tracing.start({ path: trace_at, screenshots: false, categories: [
                'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute',
                'v8.wasm', 'blink.user_timing', 'loading', 'toplevel', 'disabled-by-default-v8.compile'] });
            await page.goto(server.url);
            await page.evaluate(() => window.bench.ready);
            await page.tracing.stop();
            await context.close();
        }

        const page = await browser.newPage();
        await until_title(page, server.url);
        await page.waitForFunction(() => window.mirquon.state() === 'waiting');
        await page.focus('#screen');
        const session = await page.createCDPSession();
        await session.send('Performance.enable');
        const task = async () => (await session.send('Performance.getMetrics')).metrics
            .find((m) => m.name === 'TaskDuration').value;
        const draws = await page.evaluate(() => window.mirquon.draws());
        const start = await task();
        await new Promise((r) => setTimeout(r, idle_ms));
        results.idle_cpu_ms = (await task() - start) * 1000 * (5000 / idle_ms);
        results.idle_draws = (await page.evaluate(() => window.mirquon.draws())) - draws;

        // Key to echo: from the key event's time stamp to the first animation
        // frame after the program drew the echo, digit after digit, then Esc.
        await page.evaluate(() => {
            window.echo_times = [];
            document.addEventListener('keydown', (e) => {
                if (e.key >= '0' && e.key <= '9')
                    requestAnimationFrame(() => window.echo_times.push(performance.now() - e.timeStamp));
            });
        });
        for (let i = 0; i < keys; i++) {
            await page.keyboard.press(`Digit${i % 10}`);
            await page.waitForFunction((n) => window.echo_times.length === n, {}, i + 1);
            if (i % 5 === 4)
                await page.keyboard.press('Escape');
        }
        const echoes = await page.evaluate(() => window.echo_times);
        // The first key also opens the audio context; it is given apart.
        results.echo_first_ms = echoes[0];
        results.echo_ms = median(echoes.slice(1));
        results.echo_max_ms = Math.max(...echoes.slice(1));
    } finally {
        await browser.close();
        server.close();
        floor.close();
    }
    const version = (await (async () => {
        const { execFileSync } = require('node:child_process');
        return execFileSync(process.env.MIRQUON_CHROMIUM || '/usr/bin/chromium', ['--version'],
            { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
    })());
    const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
    const ms = (n) => `${n.toFixed(1)} ms`;
    const against = (site_ms, floor_ms) =>
        `${ms(site_ms)}; the floor page ${ms(floor_ms)}: ${(site_ms / floor_ms).toFixed(2)} times`;
    console.log(`Measured ${new Date().toISOString().slice(0, 10)} on ${os.cpus().length} x ${os.cpus()[0].model.trim()}, ` +
        `${version}, headless${smoke ? ' (smoke run: figures not for the record)' : ''}.\n`);
    console.log('| measure | web edition |');
    console.log('|---|---|');
    console.log(`| bytes transferred on a first visit | ${kb(results.bytes)} (${results.bytes} bytes) |`);
    console.log(`| navigation to the title screen drawn (median of ${loads}, alternating with the floor page) | ${against(results.site_drawn, results.floor_drawn)} |`);
    console.log(`| navigation to the next animation frame after it | ${against(results.site_frame, results.floor_frame)} |`);
    console.log(`| main-thread CPU over 5 s waiting for a key | ${results.idle_cpu_ms.toFixed(1)} ms (${(results.idle_cpu_ms / 50).toFixed(2)} %); ${results.idle_draws} draws, the cursor's blink |`);
    console.log(`| key event to its echo drawn (median and max of ${keys - 1}; the first key, which opens the audio context) | ${results.echo_ms.toFixed(1)} ms, ${results.echo_max_ms.toFixed(1)} ms; ${results.echo_first_ms.toFixed(1)} ms |`);
    for (const [who, steps] of [['the site\'s', results.split], ['the floor page\'s', results.floor_split]]) {
        console.log(`\nWhere ${who} load goes (medians of ${loads} loads, ms from navigation):\n`);
        console.log('| step | starts | ends | takes |');
        console.log('|---|---|---|---|');
        for (const s of steps)
            console.log(`| ${s.name} | ${s.start.toFixed(1)} | ${s.end.toFixed(1)} | ${(s.end - s.start).toFixed(1)} |`);
    }
    if (trace_at)
        console.log(`\nA trace of one more load is in ${trace_at}.`);
}

if (require.main === module)
    main().catch((e) => { console.error(e); process.exit(1); });

module.exports = { load, serve_folder, watch, median, split, check_floor };
