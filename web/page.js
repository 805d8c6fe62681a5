// The page, once the title is drawn: loads the program, feeds KeyboardEvents
// (and the text of on-screen keyboards, answer buttons and pastes) to it,
// gives finished lines to the screen reader, holds the switches and the new-game
// button, asks before a running game is thrown away, and offers the test
// hook. The screen, the sound, the keys, the text input, the explanations
// and the program are modules of their own.
import { Speaker } from './audio.js';
import { Program } from './host.js';
import { browser_keeps, pc_key } from './keymap.js';
import { Lesson, load_bank } from './lesson.js';
import { take_text_input } from './touch.js';

// Lines the screen reader's log keeps.
const log_length = 40;

// A file of the site, or an error that names it and what to do.
async function fetched(name) {
    let response;
    try {
        response = await fetch(name);
    } catch (e) {
        throw new Error(`${name} did not load (${e.message}); check the connection and reload`);
    }
    if (!response.ok)
        throw new Error(`${name} did not load (HTTP ${response.status}); ` +
            'whoever serves the site should check that the file is in its folder');
    return response;
}

// The program, compiled as it streams in; a server that gives the wasm
// another type than application/wasm only costs the streaming.
async function compiled(response) {
    try {
        if ((response.headers.get('Content-Type') || '').startsWith('application/wasm'))
            return await WebAssembly.compileStreaming(response);
        console.warn(`${response.url} is served as ${response.headers.get('Content-Type')}, not application/wasm`);
        return await WebAssembly.compile(await response.arrayBuffer());
    } catch (e) {
        if (!(e instanceof WebAssembly.CompileError))
            throw e;
        throw new Error(`mirquon.wasm could not be compiled (${e.message}); ` +
            'whoever serves the site should check that the file is the one the build made');
    }
}

// screen: the TextScreen with the title drawn on it; release_keys: stops
// holding the keys typed at the title and gives them.
export async function start_page({ screen, release_keys }) {
    const canvas = screen.canvas;
    const log = document.getElementById('lines');
    const typing = document.getElementById('typing');
    const mute = document.getElementById('mute');
    const again = document.getElementById('again');
    const explain = document.getElementById('explain');
    const ended_notice = document.getElementById('ended');
    const end = document.getElementById('end');
    const controls = [mute, again, explain];

    let wasm, held;
    try {
        // The head's response, or where that failed, the file fetched again,
        // which names the reason.
        const early = window.mirquon_early && window.mirquon_early.wasm;
        const response = early ? await early.catch(() => null) : null;
        wasm = await compiled(response && response.ok ? response : await fetched('mirquon.wasm'));
    } finally {
        held = release_keys();
    }
    const speaker = new Speaker();
    let program = null;
    // The tones the program asked for, sounded or not, for the test hook.
    const tones = [];
    function announce(text) {
        const line = document.createElement('p');
        line.textContent = text;
        log.append(line);
        while (log.childElementCount > log_length)
            log.firstElementChild.remove();
    }
    const lesson = new Lesson({
        panel: document.getElementById('explanation'), toggle: explain,
        review: document.getElementById('review'), announce,
    });
    // A game is under way from its set-up to its score: leaving then asks first.
    let in_run = false;
    window.addEventListener('beforeunload', (e) => {
        if (in_run && !program.ended) {
            e.preventDefault();
            e.returnValue = '';
        }
    });
    const page = {
        // The program's frames, on the screen the title was drawn on.
        present: (frame) => screen.draw(frame),
        announce,
        run_started: () => { in_run = true; lesson.run_started(); },
        answered: (record, letter) => lesson.answered(record, letter),
        scored: () => { in_run = false; lesson.scored(); },
        tone: (frequency, milliseconds) => {
            tones.push({ frequency, milliseconds });
            speaker.tone(frequency, milliseconds);
        },
        silence: () => speaker.silence(),
        ended: () => {
            speaker.silence();
            in_run = false;
            end.hidden = false;
            announce(ended_notice.textContent);
        },
    };

    async function new_game() {
        end.hidden = true;
        program = new Program(wasm, page);
        await program.start();
        // The program has drawn its first frame: the bank's texts can follow.
        document.getElementById('loading').hidden = true;
        setTimeout(load_bank, 0);
    }

    mute.checked = speaker.muted;
    mute.addEventListener('change', () => speaker.set_muted(mute.checked));
    again.addEventListener('click', () => { new_game(); canvas.focus(); });
    // A click on a control gives the keys back to the screen; a control
    // reached with the keyboard keeps them.
    for (const control of [mute, explain])
        control.addEventListener('click', (e) => {
            if (e.detail > 0 || e.pointerType)
                canvas.focus({ preventScroll: true });
        });

    document.addEventListener('keydown', (e) => {
        if (controls.includes(e.target) || browser_keeps(e) || e.isComposing)
            return;
        // Opening the audio context takes a while: the echo goes first. The
        // key's permission to start sound outlasts the handler.
        setTimeout(() => speaker.unlock(), 0);
        if (program.ended) {
            e.preventDefault();
            new_game();
            return;
        }
        const key = pc_key(e);
        if (key === null) {
            console.debug('not a key of the PC keyboard:', e.code, e.key);
            return;
        }
        if (program.key(key.scan, key.character, key.modifiers))
            e.preventDefault();
    });

    // The on-screen keyboard, the answer buttons and pastes.
    take_text_input({
        canvas, typing, keys: document.getElementById('keys'),
        wake: () => speaker.unlock(),
        give: (key) => {
            if (program.ended)
                new_game();
            else
                program.key(key.scan, key.character, key.modifiers);
        },
    });

    // The test hook: the video memory, the drawn screen and the program's state.
    window.mirquon = {
        rows: () => {
            const saved = screen.frame.slice();
            screen.frame.set(program.frame());
            const rows = screen.rows();
            screen.frame.set(saved);
            return rows;
        },
        frame: () => Array.from(program.frame()),
        palette: () => Array.from(program.palette()),
        shown_rows: () => screen.rows(),
        state: () => program.state(),
        draws: () => screen.draws,
        lines: () => Array.from(log.children, (p) => p.textContent),
        explanation: () => (lesson.panel.hidden ? null : lesson.panel.innerText),
        review: () => (lesson.review.hidden ? null : lesson.review.innerText),
        muted: () => speaker.muted,
        in_run: () => in_run,
        tones: () => tones.slice(),
        sound: () => (speaker.context ? speaker.context.state : 'none'),
    };

    await new_game();
    for (const key of held)
        program.key(key.scan, key.character, key.modifiers);
    canvas.focus();
}
