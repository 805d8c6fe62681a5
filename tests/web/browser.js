// The browser tests' helper: serves the built site on the loopback address,
// starts Debian's headless Chromium through puppeteer-core, and reads the
// page's screen through its test hook.
'use strict';
const fs = require('node:fs');
const fsp = require('node:fs/promises');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const site = process.env.MIRQUON_SITE ||
    path.resolve(__dirname, '..', '..', 'build', 'web', 'site');
const chromium = process.env.MIRQUON_CHROMIUM || '/usr/bin/chromium';

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.bin': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// A static server for the site, as python3 -m http.server would be; it counts
// the bytes it sends.
async function serve() {
    const server = http.createServer(async (request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = path.join(site, name === '/' ? 'index.html' : name);
        try {
            if (!file.startsWith(site))
                throw new Error('outside the site');
            const body = await fsp.readFile(file);
            response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-store' });
            response.end(body);
            server.sent += body.length;
        } catch (e) {
            response.writeHead(404);
            response.end();
        }
    });
    server.sent = 0;
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    server.url = `http://127.0.0.1:${server.address().port}/`;
    return server;
}

// Starts a browser with start(profile) on a fresh profile folder named from
// prefix. The folder goes when the browser closes, when it fails to start,
// and when this process exits with the browser still open (after puppeteer's
// own exit handler has killed it), so that no caller leaves one behind.
const remove_profile = (profile) => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });

async function on_fresh_profile(prefix, start) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
    let browser;
    try {
        browser = await start(profile);
    } catch (e) {
        remove_profile(profile);
        throw e;
    }
    const at_exit = () => {
        try {
            remove_profile(profile);
        } catch (e) {
            console.error(`could not remove ${profile}: ${e.message}`);
        }
    };
    process.on('exit', at_exit);
    const close = browser.close.bind(browser);
    browser.close = async () => {
        try {
            await close();
        } finally {
            process.off('exit', at_exit);
            remove_profile(profile);
        }
    };
    return browser;
}

// Headless Chromium with a fresh profile; no sandbox only when running as root.
function launch() {
    return on_fresh_profile('mirquon-chromium-', (profile) => {
        const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            `--user-data-dir=${profile}`, '--autoplay-policy=user-gesture-required',
            '--window-size=1024,768'];
        if (process.getuid && process.getuid() === 0)
            args.push('--no-sandbox');
        return puppeteer.launch({ executablePath: chromium, headless: true, args,
            defaultViewport: { width: 1024, height: 768 } });
    });
}

// One page of the game: the server, the browser, every request it made and
// what went wrong. start_browser launches the browser (Chromium by default).
class Game {
    static async open(start_browser = launch) {
        const game = new this();
        game.server = await serve();
        game.requests = [];
        game.errors = [];
        game.console_errors = [];
        // A page that never comes up still closes its browser.
        try {
            game.browser = await start_browser();
            game.page = await game.browser.newPage();
            game.page.on('request', (r) => game.requests.push(r.url()));
            game.page.on('pageerror', (e) => game.errors.push(String(e)));
            game.page.on('console', (m) => {
                if (m.type() === 'error')
                    game.console_errors.push(m.text());
            });
            await game.page.goto(game.server.url);
            await game.until_state('waiting');
        } catch (e) {
            await game.close();
            throw e;
        }
        return game;
    }

    // How long a wait may take, in ms.
    get patience() { return 10000; }

    async close() {
        try {
            if (this.browser)
                await this.browser.close();
        } finally {
            await new Promise((resolve) => this.server.close(resolve));
        }
    }

    rows() { return this.page.evaluate(() => window.mirquon.rows()); }
    state() { return this.page.evaluate(() => window.mirquon.state()); }
    frame() { return this.page.evaluate(() => window.mirquon.frame()); }
    lines() { return this.page.evaluate(() => window.mirquon.lines()); }

    // Waits until the program is in the state (waiting, pausing, ended ...).
    async until_state(state, timeout = this.patience) {
        await this.page.waitForFunction((s) => window.mirquon && window.mirquon.state() === s,
            { timeout, polling: 20 }, state);
    }

    // Waits until some row matches the pattern; gives the rows.
    async until_row(pattern, timeout = this.patience) {
        await this.page.waitForFunction((source) => window.mirquon &&
            window.mirquon.rows().some((r) => new RegExp(source).test(r)),
            { timeout, polling: 20 }, pattern.source);
        return this.rows();
    }

    // Types text with real key events, then Enter when asked.
    async type(text) { await this.page.keyboard.type(text); }
    async press(key, modifiers = []) {
        for (const m of modifiers) await this.page.keyboard.down(m);
        await this.page.keyboard.press(this.key_name(key));
        for (const m of [...modifiers].reverse()) await this.page.keyboard.up(m);
    }

    key_name(key) { return key; }
}

module.exports = { Game, serve, launch, on_fresh_profile, site };
