// What the page teaches beside the PC's screen: the explanation and source of
// the question just answered (while "Explain answers" is on; the page's entry
// remembers the switch), told to the screen reader after the verdict, and
// after the score the run's questions with the answer given, the right one
// and why. The bank's texts (100 KB) are fetched once the screen is up, off
// the way to the title.
let records = null;
let loading = null;
export function load_bank() {
    if (loading === null)
        loading = import('./bank.js').then((module) => { records = module.records; });
    return loading;
}

const letters = ['A', 'B', 'C'];

function element(tag, text, class_name) {
    const e = document.createElement(tag);
    if (text !== undefined)
        e.textContent = text;
    if (class_name)
        e.className = class_name;
    return e;
}

// "NO, THE ANSWER IS C" as the screen says it, or "RIGHT".
export function verdict(letter, record) {
    return letter === record.answer ? 'RIGHT' : `NO, THE ANSWER IS ${record.answer}`;
}

// The choice a letter names, with its label: "C. THE UTERUS, ALSO CALLED THE WOMB".
export function labelled(record, letter) {
    return `${letter}. ${record.choices[letters.indexOf(letter)]}`;
}

export class Lesson {
    // panel: the section below the screen; toggle: the "Explain answers"
    // checkbox; review: the section of the run's answers; announce: the
    // screen reader's line log.
    constructor({ panel, toggle, review, announce }) {
        this.panel = panel;
        this.toggle = toggle;
        this.review = review;
        this.announce = announce;
        this.answers = [];
        toggle.addEventListener('change', () => {
            this.panel.hidden = !toggle.checked || this.panel.childElementCount === 0;
        });
        this.run_started();
    }

    get on() { return this.toggle.checked; }

    run_started() {
        this.answers = [];
        this.panel.replaceChildren();
        this.panel.hidden = true;
        this.review.replaceChildren();
        this.review.hidden = true;
    }

    answered(number, letter) {
        if (records === null) {
            load_bank().then(() => this.answered(number, letter));
            return;
        }
        const record = records[number - 1];
        if (record === undefined)
            return;
        this.answers.push({ number, letter });
        this.panel.replaceChildren(
            element('h2', `Question ${number}: ${verdict(letter, record)}`),
            element('p', record.explanation, 'why'),
            element('p', `SOURCE: ${record.source}`, 'source'));
        this.panel.hidden = !this.on;
        if (this.on) {
            this.announce(record.explanation);
            this.announce(`SOURCE: ${record.source}`);
        }
    }

    // The run read back: every question asked, what was given, what was right, and why.
    scored() {
        if (records === null) {
            load_bank().then(() => this.scored());
            return;
        }
        if (this.answers.length === 0)
            return;
        const list = element('ol');
        for (const { number, letter } of this.answers) {
            const record = records[number - 1];
            const item = element('li', undefined, letter === record.answer ? 'right' : 'wrong');
            item.value = number;
            item.append(
                element('p', record.question, 'question'),
                element('p', `Your answer: ${labelled(record, letter)}`),
                letter === record.answer ? element('p', 'Right.') :
                    element('p', `The right answer: ${labelled(record, record.answer)}`),
                element('p', record.explanation, 'why'),
                element('p', `SOURCE: ${record.source}`, 'source'));
            list.append(item);
        }
        const right = this.answers.filter(({ number, letter }) => letter === records[number - 1].answer).length;
        this.review.replaceChildren(
            element('h2', `Your answers: ${right} right out of ${this.answers.length}`), list);
        this.review.hidden = false;
    }
}
