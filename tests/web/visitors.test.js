// The web edition for visitors other than a desktop keyboard: phones and
// tablets (sizes, taps, the on-screen keyboard's composed text, the answer
// buttons), zoom and window sizes, clicks on the controls, pastes, leaving a
// running game, the end, what the screen reader hears, and the pages that
// cannot start: from disk, without JavaScript, a wasm of another type, a slow
// link. Real events throughout, through the DevTools protocol where a phone's.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve, launch, site } = require('./browser.js');

const repository = path.resolve(__dirname, '..', '..');
const shots = process.env.MIRQUON_SHOTS || path.join(repository, 'build', 'web', 'shots');
const right_letters = fs.readFileSync(path.join(repository, 'bank', 'questions.txt'), 'utf8')
    .split('\n').filter((l) => l.startsWith('= ')).map((l) => l.split(/\s+/)[1]);

let server;
let browser;
test.before(async () => {
    fs.mkdirSync(shots, { recursive: true });
    server = await serve();
    browser = await launch();
});
test.after(async () => {
    if (browser)
        await browser.close();
    await new Promise((resolve) => server.close(resolve));
});

// A fresh page at a viewport, touch or not, waiting at the title's first question.
async function visit({ width = 1024, height = 768, scale = 1, touch = false } = {}, url = server.url) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(String(e)));
    await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch });
    await page.goto(url);
    await page.waitForFunction(() => window.mirquon && window.mirquon.state() === 'waiting', { polling: 20 });
    page.done = () => context.close();
    return page;
}

const rows = (page) => page.evaluate(() => window.mirquon.rows());
const lines = (page) => page.evaluate(() => window.mirquon.lines());
async function until_row(page, pattern) {
    await page.waitForFunction((source) => window.mirquon.rows().some((r) => new RegExp(source).test(r)),
        { timeout: 10000, polling: 20 }, pattern.source);
}
const until_waiting = (page) => page.waitForFunction(() => window.mirquon.state() === 'waiting', { polling: 20 });
const box = (page, selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, right: r.right, bottom: r.bottom };
});

test('the screen fills the room it has, never cut off, and zoom changes its size', async () => {
    const cases = [
        // width, height, device pixels per CSS pixel, touch: a phone either way up, a small phone, small and usual windows.
        { width: 390, height: 844, scale: 3, touch: true },
        { width: 844, height: 390, scale: 3, touch: true },
        { width: 360, height: 640, scale: 1.5, touch: true },
        { width: 500, height: 400, scale: 1 },
        { width: 1024, height: 768, scale: 1 },
    ];
    const sizes = [];
    for (const viewport of cases) {
        const page = await visit(viewport);
        const screen = await box(page, '#screen');
        const what = JSON.stringify(viewport);
        assert.ok(screen.left >= 0 && screen.right <= viewport.width + 0.5, `${what}: ${JSON.stringify(screen)}`);
        assert.ok(screen.bottom <= viewport.height + 0.5, `${what}: ${JSON.stringify(screen)}`);
        // It takes the width, or the height left below the header, whichever runs out first.
        const header = await box(page, 'header');
        const keys = viewport.touch ? (await box(page, '#touch')).height : 0;
        const fill = Math.min(viewport.width / 656, (viewport.height - header.bottom - keys) / 416);
        assert.ok(screen.width >= 0.9 * Math.min(fill, 2) * 656, `${what}: ${screen.width} wide`);
        // A tall window keeps the explanation's first lines in sight below the screen.
        if (viewport.height >= 600 && !viewport.touch)
            assert.ok(screen.bottom <= viewport.height - 130 + 0.5, `${what}: ${JSON.stringify(screen)}`);
        sizes.push(screen.width);
        if (viewport.touch)
            await page.screenshot({ path: path.join(shots, `phone-${viewport.width}x${viewport.height}.png`) });
        assert.deepEqual(page.errors, []);
        await page.done();
    }
    // On a phone held upright the characters are about 5 CSS pixels wide, not 2.7.
    assert.ok(sizes[0] / 80 > 4.5, `${sizes[0]}`);

    // Browser zoom on a large window: 200% and 50% are the window in bigger or smaller CSS pixels.
    const device_width = async (viewport) => {
        const page = await visit(viewport);
        const width = (await box(page, '#screen')).width * viewport.scale;
        await page.done();
        return width;
    };
    const normal = await device_width({ width: 1920, height: 1080, scale: 1 });
    const zoomed_in = await device_width({ width: 960, height: 540, scale: 2 });
    const zoomed_out = await device_width({ width: 3840, height: 2160, scale: 0.5 });
    assert.ok(zoomed_in > normal * 1.1 && zoomed_out < normal * 0.9, `${zoomed_out} ${normal} ${zoomed_in}`);
});

test('the screen keeps its place and size from the title drawn early to the program running', async () => {
    const cases = [
        // With the explanation's room below (the switch on, as at a first visit), without it, on a phone sideways.
        { viewport: { width: 1024, height: 768, scale: 1 }, explain: null },
        { viewport: { width: 1024, height: 768, scale: 1 }, explain: '0' },
        { viewport: { width: 844, height: 390, scale: 3, touch: true }, explain: null },
    ];
    for (const { viewport, explain } of cases) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: viewport.width, height: viewport.height, deviceScaleFactor: viewport.scale,
            isMobile: !!viewport.touch, hasTouch: !!viewport.touch });
        // The box of the screen at the first frame that shows the title, before the program runs.
        await page.evaluateOnNewDocument((remembered) => {
            if (remembered !== null)
                localStorage.setItem('mirquon.explain', remembered);
            const look = () => {
                const starting = window.mirquon && window.mirquon.state() === 'starting';
                if (!starting)
                    return requestAnimationFrame(look);
                const r = document.getElementById('screen').getBoundingClientRect();
                window.first_box = { left: r.left, top: r.top, width: r.width, height: r.height };
            };
            requestAnimationFrame(look);
        }, explain);
        await page.goto(server.url);
        await page.waitForFunction(() => window.mirquon.state() === 'waiting' && window.first_box, { polling: 20 });
        const now = await box(page, '#screen');
        const first = await page.evaluate(() => window.first_box);
        const what = JSON.stringify({ viewport, explain });
        for (const k of ['left', 'top', 'width', 'height'])
            assert.ok(Math.abs(now[k] - first[k]) < 0.5, `${what}: ${k} ${first[k]} then ${now[k]}`);
        assert.equal(await page.$eval('#explain', (e) => e.checked), explain !== '0', what);
        await context.close();
    }
});

test('a touch visitor: a tap keeps the keyboard up, composed text counts once, buttons answer', async () => {
    const page = await visit({ width: 390, height: 844, scale: 3, touch: true });
    try {
        assert.notEqual(await page.$eval('#touch', (e) => getComputedStyle(e).display), 'none');
        const screen = await box(page, '#screen');
        await page.touchscreen.tap(screen.left + screen.width / 2, screen.top + screen.height / 2);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');

        // A prediction: "3" composed, then committed as "31"; then a line break sent as text.
        const session = await page.createCDPSession();
        await session.send('Input.imeSetComposition', { text: '3', selectionStart: 1, selectionEnd: 1 });
        await session.send('Input.insertText', { text: '31' });
        assert.equal((await rows(page))[22], 'HOW MANY QUESTIONS SHALL I DO? 31');
        await session.send('Input.insertText', { text: '\n' });
        await until_row(page, /^WHICH QUESTION NUMBER SHALL WE START WITH\?$/);
        // One Enter: the second question waits for its answer, untouched.
        await until_waiting(page);
        assert.equal((await rows(page)).at(-2), 'WHICH QUESTION NUMBER SHALL WE START WITH?');
        await session.send('Input.insertText', { text: '1' });
        await session.send('Input.insertText', { text: '\n' });
        await until_row(page, /^ENTER YOUR ANSWER$/);
        await until_waiting(page);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');

        // The answer buttons type their letter and leave the focus where it was; a whole
        // question cycle is played with them, to the farewell and the end.
        const tap = async (key) => {
            const at = await (await page.$(`#keys button[data-key="${key}"]`)).boundingBox();
            await page.touchscreen.tap(at.x + at.width / 2, at.y + at.height / 2);
        };
        await tap(right_letters[0]);
        await until_row(page, /^RIGHT$/);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
        await until_row(page, /^2\. /);
        await until_waiting(page);
        await tap(right_letters[1] === 'A' ? 'B' : 'A');
        await until_row(page, /^YOU HAVE 1 RIGHT OUT OF  2 QUESTIONS\.$/);
        await until_row(page, /^3\. /);
        await until_waiting(page);
        await tap(right_letters[2]);
        await until_row(page, /^YOU HAVE 2 RIGHT OUT OF  3 QUESTIONS\.$/);
        // Of the 31 asked for, the fourth is left with Esc, Y and Enter.
        await until_row(page, /^4\. /);
        await until_waiting(page);
        await tap('Escape');
        await until_row(page, /^DO YOU WANT TO LEAVE THE PROGRAM Y\/N\?$/);
        await until_waiting(page);
        await tap('Y');
        await tap('Enter');
        await until_row(page, /DO YOU WANT TO TRY AGAIN\?/);
        assert.ok((await rows(page)).includes("THAT'S 66 PERCENT."));
        await until_waiting(page);
        await tap('N');
        await tap('Enter');
        await until_row(page, /^Press any key to exit$/);
        await until_waiting(page);
        await tap('Escape');
        await page.waitForFunction(() => window.mirquon.state() === 'ended');
        assert.deepEqual(page.errors, []);
    } finally {
        await page.done();
    }
});

test('a click on a control gives the keys back to the screen; a paste is typed', async () => {
    const page = await visit();
    try {
        await page.focus('#screen');
        await page.click('#mute');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        await page.click('#explain');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        await page.click('#explain');
        await page.keyboard.type('7');
        assert.equal((await rows(page))[22], 'HOW MANY QUESTIONS SHALL I DO? 7');
        await page.keyboard.press('Backspace');
        // Pasted lines: each line break one Enter.
        await page.evaluate(() => {
            const data = new DataTransfer();
            data.setData('text/plain', '3\r\n1\r\n');
            document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', {
                clipboardData: data, bubbles: true, cancelable: true }));
        });
        await until_row(page, /^ENTER YOUR ANSWER$/);
        assert.ok((await rows(page)).includes('WHICH QUESTION NUMBER SHALL WE START WITH? 1'));
    } finally {
        await page.done();
    }
});

test('leaving a running game asks first; the end says so, and the screen stays put', async () => {
    const page = await visit();
    try {
        await page.focus('#screen');
        // Before a run has begun, nothing is lost.
        assert.equal(await page.evaluate(() => window.mirquon.in_run()), false);
        await page.keyboard.type('3');
        await page.keyboard.press('Enter');
        await until_row(page, /WHICH QUESTION NUMBER/);
        await page.keyboard.type('1');
        await page.keyboard.press('Enter');
        await until_row(page, /^ENTER YOUR ANSWER$/);
        assert.equal(await page.evaluate(() => window.mirquon.in_run()), true);
        const asked = await page.evaluate(() => {
            const e = new Event('beforeunload', { cancelable: true });
            window.dispatchEvent(e);
            return e.defaultPrevented;
        });
        assert.equal(asked, true);

        // Leave, say no to another run, and press the farewell's key.
        await until_waiting(page);
        await page.keyboard.type('x');
        await until_row(page, /DO YOU WANT TO LEAVE THE PROGRAM Y\/N\?$/);
        await page.keyboard.type('y');
        await page.keyboard.press('Enter');
        await until_row(page, /DO YOU WANT TO TRY AGAIN\?/);
        await until_waiting(page);
        await page.keyboard.type('n');
        await page.keyboard.press('Enter');
        await until_row(page, /^Press any key to exit$/);
        await until_waiting(page);
        const before = await box(page, '#screen');
        await page.keyboard.type('q');
        await page.waitForFunction(() => window.mirquon.state() === 'ended');
        assert.deepEqual(await box(page, '#screen'), before);
        assert.equal(await page.$eval('#end', (e) => e.hidden), false);
        const said = await lines(page);
        assert.equal(said.at(-1), await page.$eval('#ended', (e) => e.textContent));
        assert.equal(await page.evaluate(() => window.mirquon.in_run()), false);
    } finally {
        await page.done();
    }
});

test('the title drawn before the program runs is the program\'s own first frame', async () => {
    const page = await visit();
    try {
        const stored = fs.readFileSync(path.join(site, '..', 'first-frame.bin'));
        assert.deepEqual(await page.evaluate(() => window.mirquon.frame()), Array.from(stored.subarray(0, 4008)));
        assert.deepEqual(Array.from(stored.subarray(4008)), await page.evaluate(() => window.mirquon.palette()));
    } finally {
        await page.done();
    }
});

test('the screen reader hears each prompt once and each key as it is typed', async () => {
    const page = await visit();
    try {
        await page.focus('#screen');
        await page.keyboard.type('3');
        await page.keyboard.press('Enter');
        await until_row(page, /WHICH QUESTION NUMBER/);
        await until_waiting(page);
        const heard = await lines(page);
        const prompt = heard.indexOf('HOW MANY QUESTIONS SHALL I DO?');
        assert.notEqual(prompt, -1, heard.join('\n'));
        assert.deepEqual(heard.slice(prompt, prompt + 3),
            ['HOW MANY QUESTIONS SHALL I DO?', '3', 'WHICH QUESTION NUMBER SHALL WE START WITH?']);
        assert.equal(heard.filter((l) => l.includes('HOW MANY QUESTIONS')).length, 1);
        // The page has its heading, and the screen no description that is only a label.
        assert.equal(await page.$eval('h1', (h) => h.textContent), 'MIRQUON: Test Your Sex IQ');
        assert.equal(await page.$eval('#screen', (c) => c.getAttribute('aria-describedby')), null);
    } finally {
        await page.done();
    }
});

test('a page that cannot start says so and how to mend it', async () => {
    const context = await browser.createBrowserContext();
    try {
        // Opened from disk.
        let page = await context.newPage();
        await page.goto(`file://${path.join(site, 'index.html')}`);
        let trouble = await page.waitForSelector('#trouble:not([hidden])', { visible: true, timeout: 5000 });
        assert.match(await trouble.evaluate((p) => p.textContent), /python3 -m http\.server/);
        assert.equal(await page.$eval('#loading', (p) => p.hidden), true);
        await page.close();

        // Without JavaScript.
        page = await context.newPage();
        await page.setJavaScriptEnabled(false);
        await page.goto(server.url);
        const text = await page.evaluate(() => document.body.innerText);
        assert.match(text, /MIRQUON needs JavaScript to run/);
        assert.doesNotMatch(text, /Loading/);
        await page.close();

        // The page's script missing.
        page = await context.newPage();
        await page.setRequestInterception(true);
        page.on('request', (r) => (new URL(r.url()).pathname === '/page.js' ? r.respond({ status: 404, body: '' })
            : r.continue()));
        await page.goto(server.url);
        trouble = await page.waitForSelector('#trouble:not([hidden])', { visible: true, timeout: 5000 });
        assert.match(await trouble.evaluate((p) => p.textContent),
            /the page's scripts did not load .*page\.js.*serve the whole folder/);
        await page.close();

        // The wasm served as something else still plays.
        page = await context.newPage();
        await page.setRequestInterception(true);
        page.on('request', async (r) => {
            if (new URL(r.url()).pathname !== '/mirquon.wasm')
                return r.continue();
            r.respond({ status: 200, contentType: 'application/octet-stream',
                body: fs.readFileSync(path.join(site, 'mirquon.wasm')) });
        });
        await page.goto(server.url);
        await page.waitForFunction(() => window.mirquon && window.mirquon.state() === 'waiting', { polling: 20 });
        await page.close();

        // A slow link: a message from the start, not a black page.
        page = await context.newPage();
        const session = await page.createCDPSession();
        await session.send('Network.emulateNetworkConditions', {
            offline: false, latency: 100, downloadThroughput: 50 * 1024, uploadThroughput: 50 * 1024 });
        await page.goto(server.url, { waitUntil: 'domcontentloaded' });
        const loading = await page.$eval('#loading', (p) => ({ shown: getComputedStyle(p).display !== 'none',
            text: p.textContent }));
        assert.equal(loading.shown, true);
        assert.match(loading.text, /^Loading MIRQUON/);
        // The title comes first, drawn from the program's first frame; a key typed at it
        // waits for the program, and the loading line stays until the program runs.
        await page.waitForFunction(() => window.mirquon && window.mirquon.state() === 'starting',
            { polling: 20, timeout: 30000 });
        assert.equal((await page.evaluate(() => window.mirquon.shown_rows()))[2].trim(),
            '*****   MIRQUON : Test Your Sex IQ  *****');
        assert.equal(await page.$eval('#loading', (p) => getComputedStyle(p).display !== 'none'), true);
        await page.keyboard.type('3');
        await page.waitForFunction(() => window.mirquon && window.mirquon.state() === 'waiting',
            { polling: 50, timeout: 30000 });
        assert.equal(await page.$eval('#loading', (p) => p.hidden), true);
        assert.equal((await page.evaluate(() => window.mirquon.rows()))[22], 'HOW MANY QUESTIONS SHALL I DO? 3');
        await page.close();
    } finally {
        await context.close();
    }
});
