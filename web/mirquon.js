// The page's entry: draws the title screen at once, from the program's first
// frame and the font that the page carries inside it, holds the keys typed at
// it, then fetches the rest of the page and starts the game; or says on the
// page why it could not and what to do, rather than leave the screen blank.
// The build puts this module and those it imports inside index.html.
import { frame_layout } from './constants.js';
import { browser_keeps, pc_key } from './keymap.js';
import { TextScreen } from './screen.js';

// The sixteen colours' RGB triples after the first frame.
const palette_size = 48;
// CSS pixels kept below the screen for the explanation's heading and first
// lines, on windows at least this tall (whether explanations are on or not,
// so that the switch never resizes the screen).
const explanation_room = 130;
const explanation_room_from = 600;

// Where the "Explain answers" switch is remembered; it is on until turned off.
const explain_key = 'mirquon.explain';

// The switch as it was left (the page's markup has it on).
function remember_switch() {
    const explain = document.getElementById('explain');
    try { explain.checked = localStorage.getItem(explain_key) !== '0'; } catch (e) { explain.checked = true; }
    explain.addEventListener('change', () => {
        try { localStorage.setItem(explain_key, explain.checked ? '1' : '0'); } catch (e) { /* no storage */ }
    });
}

// A block of the page's own bytes, in base64.
function carried(id) {
    const text = atob(document.getElementById(id).textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++)
        bytes[i] = text.charCodeAt(i);
    return bytes;
}

// Everything but the screen waits for the title: the first layout of the
// page's text is slower than the title itself.
let shown = false;
function show_page() {
    if (!shown)
        remember_switch();
    shown = true;
    document.documentElement.classList.remove('starting');
}

function trouble(message) {
    const notice = document.getElementById('trouble');
    notice.textContent = message;
    notice.hidden = false;
    document.getElementById('loading').hidden = true;
    document.getElementById('screen').hidden = true;
    show_page();
}

// The title, in the PC's colours; a touch visitor's answer keys stay in sight
// below it, and on a window tall enough, the explanation's first lines.
function title_screen() {
    const canvas = document.getElementById('screen');
    const touch = document.getElementById('touch');
    const first = carried('first-frame');
    canvas.hidden = false;
    const palette = first.subarray(frame_layout.size, frame_layout.size + palette_size);
    const screen = new TextScreen(canvas, carried('font'), palette, () => touch.getBoundingClientRect().height +
            (window.innerHeight >= explanation_room_from ? explanation_room : 0));
    screen.draw(first.subarray(0, frame_layout.size));
    // The answer keys come and go with a touch screen (a stylesheet rule).
    const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
    if (coarse && coarse.addEventListener)
        coarse.addEventListener('change', () => screen.fit());
    return screen;
}

// Keys typed at the title before the program runs, kept for it; release()
// stops and gives them.
function hold_keys() {
    const controls = ['mute', 'again', 'explain'].map((id) => document.getElementById(id));
    const held = [];
    const hold = (e) => {
        if (controls.includes(e.target) || browser_keeps(e) || e.isComposing)
            return;
        const key = pc_key(e);
        if (key !== null) {
            held.push(key);
            e.preventDefault();
        }
    };
    document.addEventListener('keydown', hold);
    return () => {
        document.removeEventListener('keydown', hold);
        return held;
    };
}

async function start() {
    const screen = title_screen();
    window.mirquon = { shown_rows: () => screen.rows(), draws: () => screen.draws, state: () => 'starting',
        frame: () => Array.from(screen.frame) };
    screen.canvas.focus({ preventScroll: true });
    const release_keys = hold_keys();
    // The rest of the page once the title's frame is out.
    requestAnimationFrame(() => setTimeout(show_page, 0));
    // The rest of the page's modules, all asked for now, rather than one
    // after another as their imports are found.
    for (const name of window.mirquon_early.later) {
        const link = document.createElement('link');
        link.rel = 'modulepreload';
        link.href = name;
        document.head.append(link);
    }
    let page;
    try {
        page = await import('./page.js');
    } catch (e) {
        throw new Error(`the page's scripts did not load (${e.message}); serve the whole folder of the site and reload`);
    }
    await page.start_page({ screen, release_keys });
}

// Opened from disk, the page's own inline script has said how to serve it.
if (location.protocol !== 'file:') {
    const slow = setTimeout(() => {
        const loading = document.getElementById('loading');
        if (!loading.hidden)
            loading.textContent = 'Loading MIRQUON\u2026 still on its way: the game is about 340 KB, ' +
                'which takes a while on a slow connection.';
    }, 2000);
    try {
        await start();
    } catch (e) {
        trouble(`MIRQUON could not start: ${e.message}.`);
        console.error(e);
    } finally {
        clearTimeout(slow);
    }
}
