// Text that does not come as KeyboardEvents: an on-screen keyboard's input
// events into the hidden text field, the touch visitor's answer buttons, and
// pasted text. Each is turned into the PC keys it stands for, once.
import { modifier } from './constants.js';
import { pc_scan_codes } from './keymap.js';

// What the PC is given for a piece of text: Enter for each line break (CR LF
// is one), Tab for a tab, the character for anything else. A Ctrl-C in it is
// Ctrl+C, the break, which the PC takes ahead of the keys still waiting, as
// a terminal does.
export function text_keys(text) {
    const keys = [];
    for (const ch of text.replace(/\r\n?/g, '\n')) {
        if (ch === '\n')
            keys.push({ scan: pc_scan_codes.Enter, character: 0, modifiers: 0 });
        else if (ch === '\t')
            keys.push({ scan: pc_scan_codes.Tab, character: 0, modifiers: 0 });
        else if (ch === '\x03')
            keys.push({ scan: pc_scan_codes.KeyC, character: 'c'.codePointAt(0), modifiers: modifier.ctrl });
        else
            keys.push({ scan: 0, character: ch.codePointAt(0), modifiers: 0 });
    }
    return keys;
}

// The keys an input event of the hidden text field stands for. Composed text
// (a prediction, a syllable being built) counts once, when it is finished.
export function input_keys(e) {
    switch (e.inputType) {
    case 'insertLineBreak':
    case 'insertParagraph':
        return [{ scan: pc_scan_codes.Enter, character: 0, modifiers: 0 }];
    case 'deleteContentBackward':
        return [{ scan: pc_scan_codes.Backspace, character: 0, modifiers: 0 }];
    case 'deleteContentForward':
        return [{ scan: pc_scan_codes.Delete, character: 0, modifiers: 0 }];
    case 'insertText':
    case 'insertReplacementText':
    case 'insertFromPaste':
        return e.isComposing ? [] : text_keys(e.data || '');
    default:
        return [];
    }
}

// The answer buttons' keys by their data-key.
export function button_key(name) {
    if (name === 'Enter')
        return { scan: pc_scan_codes.Enter, character: 0, modifiers: 0 };
    if (name === 'Escape')
        return { scan: pc_scan_codes.Escape, character: 0, modifiers: 0 };
    return { scan: pc_scan_codes[`Key${name}`], character: name.codePointAt(0), modifiers: 0 };
}

// Wires the text field, the buttons and paste to give(key); wake() is
// called first on every user action (the sound may start then).
export function take_text_input({ canvas, typing, keys, give, wake }) {
    // A tap on the screen opens the on-screen keyboard and keeps it: the
    // tap's compatibility mouse events would move the focus to the canvas.
    let touched = false;
    canvas.addEventListener('pointerdown', (e) => {
        wake();
        touched = e.pointerType !== 'mouse';
        if (touched) {
            e.preventDefault();
            typing.focus({ preventScroll: true });
        } else {
            canvas.focus();
        }
    });
    canvas.addEventListener('mousedown', (e) => {
        if (touched)
            e.preventDefault();
    });

    typing.addEventListener('compositionend', (e) => {
        for (const key of text_keys(e.data || ''))
            give(key);
        typing.value = '';
    });
    typing.addEventListener('input', (e) => {
        wake();
        if (e.isComposing || e.inputType === 'insertCompositionText')
            return;
        for (const key of input_keys(e))
            give(key);
        typing.value = '';
    });

    // The buttons act without taking the focus, so an open keyboard stays up.
    for (const button of keys.querySelectorAll('button')) {
        button.addEventListener('pointerdown', (e) => e.preventDefault());
        button.addEventListener('click', () => {
            wake();
            give(button_key(button.dataset.key));
        });
    }
    // Pasted text is typed, as a terminal types it.
    document.addEventListener('paste', (e) => {
        if (e.target === typing || e.target === canvas || e.target === document.body) {
            const text = e.clipboardData ? e.clipboardData.getData('text') : '';
            e.preventDefault();
            wake();
            for (const key of text_keys(text))
                give(key);
        }
    });
}
