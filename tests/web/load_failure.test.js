// A site whose program or scripts do not arrive says so on the page instead
// of leaving the screen blank.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch } = require('./browser.js');

test('a failed load of the program or of a script shows a message, not a blank canvas', async () => {
    const server = await serve();
    const browser = await launch();
    try {
        const cases = [
            ['mirquon.wasm', { status: 404, body: '' }, 'mirquon.wasm did not load (HTTP 404)'],
            ['mirquon.wasm', { status: 200, contentType: 'application/wasm', body: Buffer.alloc(100) },
                'mirquon.wasm could not be compiled'],
            ['host.js', { status: 404, body: '' }, 'the page\'s scripts did not load'],
        ];
        for (const [file, reply, message] of cases) {
            const page = await browser.newPage();
            await page.setRequestInterception(true);
            page.on('request', (r) => (new URL(r.url()).pathname === `/${file}` ? r.respond(reply) : r.continue()));
            await page.goto(server.url);
            const trouble = await page.waitForSelector('#trouble:not([hidden])', { visible: true, timeout: 10000 });
            const text = await trouble.evaluate((p) => p.textContent);
            assert.ok(text.includes(message), `${file}: ${text}`);
            assert.equal(await page.$eval('#screen', (c) => c.hidden), true, file);
            // Hidden means not shown: the canvas takes no room beside the message.
            assert.equal(await page.$eval('#screen', (c) => getComputedStyle(c).display), 'none', file);
            await page.close();
        }
    } finally {
        await browser.close();
        await new Promise((resolve) => server.close(resolve));
    }
});
