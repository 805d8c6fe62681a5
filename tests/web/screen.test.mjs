// The screen's cell diff: which cells the canvas draws again for a frame.
import test from 'node:test';
import assert from 'node:assert/strict';
import { site_module } from './site_modules.mjs';

const { stale_cells } = await site_module('screen.js');
const { frame_layout } = await site_module('constants.js');

// A frame of blanks in light grey, 80 columns, the cursor at row 1 column 1.
function blank_frame(fields = {}) {
    const f = new Uint8Array(frame_layout.size);
    for (let i = 0; i < 2000; i++) {
        f[2 * i] = 0x20;
        f[2 * i + 1] = 0x07;
    }
    Object.assign(fields, { columns: 80, cursor_row: 1, cursor_column: 1, cursor_visible: 1, ...fields });
    for (const [name, value] of Object.entries(fields))
        f[frame_layout[name]] = value;
    return f;
}
const at = (row, column) => (row - 1) * 80 + column - 1;
// A copy of frame with bytes changed: [index, byte] pairs.
function changed(frame, ...bytes) {
    const f = frame.slice();
    for (const [i, byte] of bytes)
        f[i] = byte;
    return f;
}
const everything = (columns) => Array.from({ length: 25 * columns }, (_, k) => at(Math.floor(k / columns) + 1, k % columns + 1));

test('the cells drawn again', () => {
    const shown = blank_frame();
    const blinking = changed(shown, [2 * at(5, 10) + 1, 0x87]);
    const cases = [
        ['the first frame', blank_frame(), shown, true, false, { all: true, cells: everything(80) }],
        ['the same frame', blank_frame(), shown, false, false, { all: false, cells: [] }],
        ['a character', changed(shown, [2 * at(3, 7), 0x41]), shown, false, false, { all: false, cells: [at(3, 7)] }],
        ['an attribute', changed(shown, [2 * at(25, 80) + 1, 0x0F]), shown, false, false, { all: false, cells: [at(25, 80)] }],
        ['the cursor moves', blank_frame({ cursor_row: 2, cursor_column: 3 }), shown, false, false,
            { all: false, cells: [at(1, 1), at(2, 3)] }],
        ['the cursor hides', blank_frame({ cursor_visible: 0 }), shown, false, false, { all: false, cells: [at(1, 1)] }],
        ['the cursor turns a block', blank_frame({ cursor_shape: 1 }), shown, false, false, { all: false, cells: [at(1, 1)] }],
        ['a blink phase: blinking text and the cursor', blinking, blinking, false, true,
            { all: false, cells: [at(1, 1), at(5, 10)] }],
        ['the border', blank_frame({ border: 1 }), shown, false, false, { all: true, cells: everything(80) }],
        ['40 columns', blank_frame({ columns: 40 }), shown, false, false, { all: true, cells: everything(40) }],
    ];
    for (const [what, frame, before, first, blink_changed, expected] of cases)
        assert.deepEqual(stale_cells(frame, before, first, blink_changed), expected, what);
});

test('at 40 columns the right half of the video memory is not drawn', () => {
    const shown = blank_frame({ columns: 40 });
    const frame = changed(shown, [2 * at(1, 41), 0x41], [2 * at(1, 40), 0x42]);
    assert.deepEqual(stale_cells(frame, shown, false, false), { all: false, cells: [at(1, 40)] });
});

// Just enough of a document for TextScreen: its canvases keep their image
// data, so the pixels can be compared.
function fake_document() {
    const canvas = () => ({
        width: 0, height: 0, style: {},
        parentElement: { getBoundingClientRect: () => ({ width: 656, top: 0 }) },
        getContext: () => ({
            createImageData: (w, h) => ({ data: new Uint8ClampedArray(4 * w * h) }),
            putImageData: () => {}, drawImage: () => {},
        }),
    });
    globalThis.document = { createElement: canvas };
    globalThis.window = { devicePixelRatio: 1, innerHeight: 416, addEventListener: () => {} };
    return canvas();
}

test('a frame drawn over another has the pixels of the same frame drawn afresh', async () => {
    const { TextScreen } = await site_module('screen.js');
    // Every glyph some pattern, but for the blanks, 0 and the space.
    const font = new Uint8Array(256 * 16).map((_, i) => ([0, 32].includes(i >> 4) ? 0 : (i * 37) & 0xFF));
    const palette = new Uint8Array(48).map((_, i) => i * 5);
    // Bright white on black, black on light grey, blinking red, a blank on blue.
    const before = changed(blank_frame({ cursor_row: 3, cursor_column: 4 }),
        [2 * at(1, 1), 0x41], [2 * at(1, 1) + 1, 0x0F], [2 * at(2, 5), 0x42], [2 * at(2, 5) + 1, 0x70],
        [2 * at(4, 9), 0x43], [2 * at(4, 9) + 1, 0x84], [2 * at(7, 80) + 1, 0x10]);
    const after = changed(before, [2 * at(1, 1) + 1, 0x70], [2 * at(2, 5), 0x20], [2 * at(7, 80) + 1, 0x07],
        [2 * at(9, 1), 0x44], [frame_layout.cursor_column, 5]);
    for (const columns of [80, 40]) {
        const [a, b] = [before, after].map((f) => changed(f, [frame_layout.columns, columns]));
        const over = new TextScreen(fake_document(), font, palette);
        over.draw(a);
        over.draw(b);
        const afresh = new TextScreen(fake_document(), font, palette);
        afresh.draw(b);
        clearTimeout(over.timer);
        clearTimeout(afresh.timer);
        assert.deepEqual(over.pixels, afresh.pixels, `${columns} columns`);
        assert.notDeepEqual(over.pixels, new TextScreen(fake_document(), font, palette).pixels);
    }
    delete globalThis.document;
    delete globalThis.window;
});
