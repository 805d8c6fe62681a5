// Measures the web edition in headless Chromium on this machine: the bytes a
// first visit transfers, the time from navigation to the title screen drawn,
// the page's CPU time over 5 s of waiting for a key, and the time from a key
// event to its echo drawn. Prints a Markdown table for docs/performance.md.
//
// usage: node bench/web/run.js [--smoke]   (after cmake --build --preset web,
// and npm ci in tests/web for puppeteer-core)
'use strict';
const os = require('node:os');
const { serve, launch } = require('../../tests/web/browser.js');

const smoke = process.argv.includes('--smoke');
const loads = smoke ? 1 : 9;
const idle_ms = smoke ? 1000 : 5000;
const keys = smoke ? 5 : 40;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function title_drawn(page, url) {
    await page.goto(url);
    // The first animation frame after the title is on the canvas.
    return page.evaluate(() => new Promise((resolve) => {
        const look = () => {
            if (window.mirquon && window.mirquon.draws() > 0 &&
                window.mirquon.shown_rows()[2].includes('MIRQUON : Test Your Sex IQ'))
                requestAnimationFrame(() => resolve(performance.now()));
            else
                requestAnimationFrame(look);
        };
        look();
    }));
}

async function main() {
    const server = await serve();
    const browser = await launch();
    const results = {};
    try {
        // Bytes and load time: a fresh page each time, nothing cached.
        const times = [];
        let bytes = 0;
        for (let i = 0; i < loads; i++) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            const before = server.sent;
            times.push(await title_drawn(page, server.url));
            bytes = server.sent - before;
            await context.close();
        }
        results.bytes = bytes;
        results.load_ms = median(times);

        const page = await browser.newPage();
        await title_drawn(page, server.url);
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
    }
    const version = (await (async () => {
        const { execFileSync } = require('node:child_process');
        return execFileSync(process.env.MIRQUON_CHROMIUM || '/usr/bin/chromium', ['--version'],
            { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
    })());
    const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
    console.log(`Measured ${new Date().toISOString().slice(0, 10)} on ${os.cpus().length} x ${os.cpus()[0].model.trim()}, ` +
        `${version}, headless${smoke ? ' (smoke run: figures not for the record)' : ''}.\n`);
    console.log('| measure | web edition | a PC emulated in WebAssembly, by its published sizes (1.46 MB of WebAssembly, 323 + 112 + 84 KB of script, 119 KB of CSS) |');
    console.log('|---|---|---|');
    console.log(`| bytes transferred on a first visit | ${kb(results.bytes)} (${results.bytes} bytes) | about 2.1 MB of script and WebAssembly before the emulated PC boots |`);
    console.log(`| navigation to the title screen drawn (median of ${loads}) | ${results.load_ms.toFixed(0)} ms | not measured here: the 2.1 MB must arrive before an emulated PC boots the program |`);
    console.log(`| main-thread CPU over 5 s waiting for a key | ${results.idle_cpu_ms.toFixed(1)} ms (${(results.idle_cpu_ms / 50).toFixed(2)} %); ${results.idle_draws} draws, the cursor's blink | not measured here |`);
    console.log(`| key event to its echo drawn (median and max of ${keys - 1}; the first key, which opens the audio context) | ${results.echo_ms.toFixed(1)} ms, ${results.echo_max_ms.toFixed(1)} ms; ${results.echo_first_ms.toFixed(1)} ms | not measured here |`);
}

main().catch((e) => { console.error(e); process.exit(1); });
