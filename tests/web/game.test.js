// The web edition in headless Chromium: the site, the title screen against
// the terminal's, a whole game of three questions, the leave dialogue, the
// score and farewell, a new game, pauses, the break, the keys and the mute
// switch. Keys are real key events; the screen is read through the page's
// test hook and, for the screenshots, as drawn.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { Game, site } = require('./browser.js');

const repository = path.resolve(__dirname, '..', '..');
const shots = process.env.MIRQUON_SHOTS || path.join(repository, 'build', 'web', 'shots');

// The right letter, the explanation and the source of each question, from the bank's source.
const bank_source = fs.readFileSync(path.join(repository, 'bank', 'questions.txt'), 'utf8').split('\n');
const right_letters = bank_source.filter((l) => l.startsWith('= ')).map((l) => l.split(/\s+/)[1]);
const plain = (line) => line.slice(2).trim().split(/\s+/).join(' ');
const explanations = bank_source.filter((l) => l.startsWith('> ')).map(plain);
const sources = bank_source.filter((l) => l.startsWith('@ ')).map(plain);
const wrong_letter = (right) => (right === 'A' ? 'B' : 'A');

// The screens kept once under tests/golden/ for every suite: 25 rows, one line each.
function golden_screen(name) {
    const rows = fs.readFileSync(path.join(__dirname, '..', 'golden', `${name}.txt`), 'utf8').split('\n').slice(0, -1);
    assert.equal(rows.length, 25, `${name}.txt has ${rows.length} rows`);
    return rows;
}
const title = golden_screen('title');
const farewell = golden_screen('farewell');

function last_index(rows, text) {
    const i = rows.lastIndexOf(text);
    assert.notEqual(i, -1, `${JSON.stringify(text)} not on the screen:\n${rows.join('\n')}`);
    return i;
}

// The attribute byte of a cell (rows and columns from 1).
const attribute = (frame, row, column) => frame[2 * ((row - 1) * 80 + column - 1) + 1];

async function to_first_question(game, count = '3', start = '1') {
    await game.type(count);
    await game.press('Enter');
    await game.until_row(/WHICH QUESTION NUMBER SHALL WE START WITH\?/);
    await game.type(start);
    await game.press('Enter');
    await game.until_row(/^ENTER YOUR ANSWER$/);
}

test('the site is under 350 KB and asks no other host', async () => {
    const files = fs.readdirSync(site);
    for (const f of ['index.html', 'page.js', 'mirquon.wasm', 'bank.js', 'LICENSE.txt', 'font-LICENSE.txt'])
        assert.ok(files.includes(f), `${f} missing from ${site}`);
    const total = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
    assert.ok(total < 350 * 1024, `the site is ${total} bytes`);
    const game = await Game.open();
    try {
        const origin = new URL(game.server.url).origin;
        assert.deepEqual(game.requests.filter((u) => new URL(u).origin !== origin), []);
        assert.deepEqual(game.errors, []);
    } finally {
        await game.close();
    }
});

test('the title screen is the terminal edition\'s, row for row', async () => {
    const binary = process.env.MIRQUON_BINARY || path.join(repository, 'build', 'release', 'mirquon');
    const terminal = JSON.parse(execFileSync('python3', [path.join(__dirname, 'terminal_rows.py')],
        { env: { ...process.env, MIRQUON_BINARY: binary, PYTHONDONTWRITEBYTECODE: '1' } }));
    const game = await Game.open();
    try {
        const rows = await game.rows();
        assert.deepEqual(rows, terminal.rows);
        const frame = await game.frame();
        // Light grey on black everywhere, as the terminal shows it.
        for (let row = 1; row <= 25; row++)
            for (let column = 1; column <= 80; column++)
                assert.equal(attribute(frame, row, column), 0x07, `row ${row} column ${column}`);
        // The cursor waits where the terminal's does.
        assert.deepEqual([frame[4001], frame[4002]], terminal.cursor);
        // What a screen reader has been told: every line of the title so far.
        const lines = await game.page.evaluate(() => window.mirquon.lines());
        assert.deepEqual(lines, rows.filter((r) => r !== ''));
        fs.mkdirSync(shots, { recursive: true });
        await (await game.page.$('#screen')).screenshot({ path: path.join(shots, 'title.png') });
    } finally {
        await game.close();
    }
});

test('a game of three questions: right, wrong, the leave dialogue, the score, the farewell and a new game', async () => {
    const game = await Game.open();
    try {
        await to_first_question(game);
        await game.type(right_letters[0].toLowerCase());
        let rows = await game.until_row(/^2\. /);
        let a = last_index(rows, `ENTER YOUR ANSWER  ${right_letters[0].toLowerCase()}`);
        assert.deepEqual(rows.slice(a + 1, a + 4), ['', 'RIGHT', '']);

        // Wrong: the right letter in bright white, the rest light grey.
        await game.until_state('waiting');
        await game.type(wrong_letter(right_letters[1]));
        rows = await game.until_row(/^YOU HAVE 1 RIGHT OUT OF  2 QUESTIONS\.$/);
        const n = last_index(rows, ` NO, THE ANSWER IS ${right_letters[1]}`);
        const frame = await game.frame();
        assert.equal(attribute(frame, n + 1, 20), 0x0F);
        assert.equal(attribute(frame, n + 1, 2), 0x07);
        const lines = await game.page.evaluate(() => window.mirquon.lines());
        assert.ok(lines.includes(` NO, THE ANSWER IS ${right_letters[1]}`), lines.join('\n'));
        fs.mkdirSync(shots, { recursive: true });
        await (await game.page.$('#screen')).screenshot({ path: path.join(shots, 'wrong-answer.png') });

        // A key other than A, B or C, then N to stay, then the right answer.
        await game.until_row(/^3\. /);
        await game.until_state('waiting');
        await game.type('x');
        await game.until_row(/^DO YOU WANT TO LEAVE THE PROGRAM Y\/N\?$/);
        await game.type('N');
        await game.press('Enter');
        await game.until_row(/^DO YOU WANT TO LEAVE THE PROGRAM Y\/N\? N$/);
        await game.until_state('waiting');
        await game.type(right_letters[2]);
        rows = await game.until_row(/DO YOU WANT TO TRY AGAIN\?/);
        const x = last_index(rows, 'ENTER YOUR ANSWER  x');
        assert.deepEqual(rows.slice(x, x + 18), [
            'ENTER YOUR ANSWER  x', '', "YOUR ANSWER WASN'T  A,B,OR C",
            'DO YOU WANT TO LEAVE THE PROGRAM Y/N? N', '', `ENTER YOUR ANSWER  ${right_letters[2]}`,
            '', 'RIGHT', '', 'YOU HAVE 2 RIGHT OUT OF  3 QUESTIONS.', '', "THAT'S 66 PERCENT.",
            'NOT BAD, BUT ROOM FOR IMPROVEMENT.', '', '', '', "THAT'S THE END OF MIRQUON!",
            '           DO YOU WANT TO TRY AGAIN?',
        ]);

        await game.type('N');
        await game.press('Enter');
        rows = await game.until_row(/^Press any key to exit$/);
        assert.deepEqual(rows, farewell);
        await game.until_state('waiting');
        await game.type('q');
        await game.until_state('ended');
        // The farewell stays on the page after the program has ended, with
        // the button for a new game.
        assert.deepEqual(await game.page.evaluate(() => window.mirquon.shown_rows()), farewell);
        assert.equal(await game.page.$eval('#end', (e) => e.hidden), false);
        // A key starts a new game, without a reload.
        await game.page.evaluate(() => { window.not_reloaded = true; });
        await game.press('Space');
        rows = await game.until_row(/^HOW MANY QUESTIONS SHALL I DO\?$/);
        assert.equal(rows[2], title[2]);
        assert.equal(await game.page.evaluate(() => window.not_reloaded), true);
        assert.deepEqual(game.errors, []);
    } finally {
        await game.close();
    }
});

test('the answer pause and the tally pause take their time, and keys typed meanwhile wait', async () => {
    const game = await Game.open();
    try {
        await to_first_question(game);
        await game.type(right_letters[0]);
        await game.until_row(/^2\. /);
        await game.until_state('waiting');
        // 100 ms after the answer, 1000 ms after the tally: the next question
        // comes no sooner, and the answer typed in between is taken after it.
        const started = await game.page.evaluate(() => performance.now());
        await game.type(right_letters[1]);
        await game.until_state('pausing');
        await game.type(right_letters[2]);
        const rows = await game.until_row(/DO YOU WANT TO TRY AGAIN\?/);
        const waited = await game.page.evaluate((t) => performance.now() - t, started);
        assert.ok(waited >= 2 * 100 + 2 * 1000, `the pauses took ${waited} ms`);
        assert.ok(rows.includes(`ENTER YOUR ANSWER  ${right_letters[2]}`), rows.join('\n'));
    } finally {
        await game.close();
    }
});

test('Ctrl+C and Ctrl+Break end the program with *Break*', async () => {
    for (const [key, label] of [['KeyC', 'Ctrl+C'], ['Pause', 'Ctrl+Break']]) {
        const game = await Game.open();
        try {
            await game.type('12');
            await game.press(key, ['Control']);
            await game.until_state('ended');
            const rows = await game.rows();
            const i = last_index(rows, 'HOW MANY QUESTIONS SHALL I DO? 12');
            assert.deepEqual(rows.slice(i + 1, i + 3), ['*Break*', ''], label);
        } finally {
            await game.close();
        }
    }
});

test('PC keys: editing keys act on the reply, refused keys sound the falling tone', async () => {
    const game = await Game.open();
    try {
        // Left, Insert and a digit put it between 1 and 2; End goes past the 2.
        await game.type('12');
        await game.press('ArrowLeft');
        await game.press('Insert');
        await game.type('9');
        await game.press('End');
        await game.type('4');
        let rows = await game.rows();
        assert.equal(rows[22], 'HOW MANY QUESTIONS SHALL I DO? 1924');
        await game.press('Escape');
        rows = await game.rows();
        assert.equal(rows[22], 'HOW MANY QUESTIONS SHALL I DO?');
        // The cursor and paging keys the editor has no use for are refused with a tone each.
        let before = (await game.page.evaluate(() => window.mirquon.tones())).length;
        for (const key of ['ArrowUp', 'Home', 'PageDown'])
            await game.press(key);
        await game.press('ArrowLeft', ['Control']);
        await game.until_state('waiting');
        const tones = (await game.page.evaluate(() => window.mirquon.tones())).slice(before);
        assert.ok(tones.length >= 4, JSON.stringify(tones));
        assert.equal((await game.rows())[22], 'HOW MANY QUESTIONS SHALL I DO?');
        // Keys the quiz would only refuse are the browser's: the page lets them be.
        await game.page.evaluate(() => {
            window.kept = [];
            window.addEventListener('keydown', (e) => window.kept.push([e.code, e.defaultPrevented]));
        });
        before = (await game.page.evaluate(() => window.mirquon.tones())).length;
        await game.press('F1');
        await game.press('F12');
        await game.press('KeyX', ['Alt']);
        await game.press('F1', ['Shift']);
        await game.press('KeyL', ['Control']);
        await game.press('KeyF', ['Control']);
        await game.press('Equal', ['Control']);
        const kept = await game.page.evaluate(() => window.kept.filter(([code]) => !code.startsWith('Alt') &&
            !code.startsWith('Shift') && !code.startsWith('Control')));
        assert.deepEqual(kept, [['F1', false], ['F12', false], ['KeyX', false], ['F1', false],
            ['KeyL', false], ['KeyF', false], ['Equal', false]]);
        assert.equal((await game.page.evaluate(() => window.mirquon.tones())).length, before);
        // The keypad's Enter ends the reply like Enter.
        await game.type('3');
        await game.press('NumpadEnter');
        await game.until_row(/WHICH QUESTION NUMBER SHALL WE START WITH\?/);
    } finally {
        await game.close();
    }
});

test('sound starts with the first key, and the mute switch is remembered across visits', async () => {
    const game = await Game.open();
    try {
        assert.equal(await game.page.evaluate(() => window.mirquon.sound()), 'none');
        await game.type('1');
        await game.page.waitForFunction(() => window.mirquon.sound() === 'running', { timeout: 5000 });
        await game.press('Escape');
        assert.equal(await game.page.evaluate(() => window.mirquon.muted()), false);
        // With the keyboard alone: Shift+Tab reaches the switch, Space turns it.
        await game.press('Tab', ['Shift']);
        assert.equal(await game.page.evaluate(() => document.activeElement.id), 'mute');
        await game.press('Space');
        assert.equal(await game.page.evaluate(() => window.mirquon.muted()), true);
        await game.page.click('#mute');
        assert.equal(await game.page.evaluate(() => window.mirquon.muted()), false);
        await game.page.click('#mute');
        assert.equal(await game.page.evaluate(() => window.mirquon.muted()), true);
        await game.page.reload();
        await game.until_state('waiting');
        assert.equal(await game.page.evaluate(() => window.mirquon.muted()), true);
        assert.equal(await game.page.$eval('#mute', (m) => m.checked), true);
        // Keys still reach the game once the screen has the focus again.
        await game.page.focus('#screen');
        await game.type('5');
        assert.equal((await game.rows())[22], 'HOW MANY QUESTIONS SHALL I DO? 5');
    } finally {
        await game.close();
    }
});

test('below the screen: the explanation after each answer, a remembered switch, and the run read back after the score', async () => {
    const game = await Game.open();
    const explanation = () => game.page.evaluate(() => window.mirquon.explanation());
    const lines = () => game.page.evaluate(() => window.mirquon.lines());
    try {
        assert.equal(await game.page.$eval('#explain', (e) => e.checked), true);
        assert.equal(await explanation(), null);
        await to_first_question(game);
        await game.type(right_letters[0]);
        await game.until_row(/^2\. /);
        assert.equal(await explanation(), `Question 1: RIGHT\n\n${explanations[0]}\n\nSOURCE: ${sources[0]}`);
        // The screen reader hears the verdict, then why and the source.
        let heard = await lines();
        const verdict = heard.lastIndexOf('RIGHT');
        assert.deepEqual(heard.slice(verdict + 1, verdict + 3), [explanations[0], `SOURCE: ${sources[0]}`]);

        await game.until_state('waiting');
        const wrong = wrong_letter(right_letters[1]);
        await game.type(wrong);
        await game.until_row(/^YOU HAVE 1 RIGHT OUT OF  2 QUESTIONS\.$/);
        assert.match(await explanation(), new RegExp(`^Question 2: NO, THE ANSWER IS ${right_letters[1]}\n`));
        // The PC's screen is as it always was: the verdict, a blank row, the tally.
        const rows = await game.rows();
        const n = last_index(rows, ` NO, THE ANSWER IS ${right_letters[1]}`);
        assert.deepEqual(rows.slice(n + 1, n + 3), ['', 'YOU HAVE 1 RIGHT OUT OF  2 QUESTIONS.']);

        // Off: the panel goes, nothing more is read out, and the keys still reach the game.
        await game.page.click('#explain');
        assert.equal(await explanation(), null);
        await game.page.focus('#screen');
        await game.until_row(/^3\. /);
        await game.until_state('waiting');
        await game.type(right_letters[2]);
        await game.until_row(/DO YOU WANT TO TRY AGAIN\?/);
        assert.equal(await explanation(), null);
        heard = await lines();
        assert.ok(!heard.includes(explanations[2]), heard.join('\n'));

        // After the score, every question of the run: the answer given, the right one, and why.
        const review = await game.page.evaluate(() => window.mirquon.review());
        assert.match(review, /^Your answers: 2 right out of 3\n/);
        const items = await game.page.$$eval('#review li', (list) => list.map((li) => ({
            value: li.value, right: li.className, text: li.innerText })));
        assert.deepEqual(items.map((i) => [i.value, i.right]), [[1, 'right'], [2, 'wrong'], [3, 'right']]);
        assert.match(items[1].text, new RegExp(`Your answer: ${wrong}\\. `));
        assert.match(items[1].text, new RegExp(`The right answer: ${right_letters[1]}\\. `));
        for (const [i, item] of items.entries()) {
            assert.ok(item.text.includes(explanations[i]), item.text);
            assert.ok(item.text.includes(`SOURCE: ${sources[i]}`), item.text);
        }
        await (await game.page.$('body')).screenshot({ path: path.join(shots, 'review.png') });

        // The switch is remembered; another run starts with an empty list.
        await game.page.reload();
        await game.until_state('waiting');
        assert.equal(await game.page.$eval('#explain', (e) => e.checked), false);
        await game.page.focus('#screen');
        await to_first_question(game);
        assert.equal(await game.page.evaluate(() => window.mirquon.review()), null);
        assert.deepEqual(game.errors, []);
    } finally {
        await game.close();
    }
});
