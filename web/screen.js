// The PC text screen on a canvas: draws a frame of the video memory (the
// layout of web/screen_frame.h) with the 8x16 font and the PC's sixteen
// colours, blinks the cursor and blinking text at the VGA's rates, and scales
// to the room the page gives it: in whole device pixels where they come near
// filling it, smoothly otherwise. It knows nothing of keys or sound.
import { frame_layout } from './constants.js';

// The VGA's 70 Hz text frames: the cursor changes every 8, blinking text every 16.
const vga_frame_ms = 1000 / 70.086;
const cursor_phase_frames = 8;
const text_phase_frames = 16;
// The underline cursor covers scan lines 13 and 14 of the 16.
const underline_top = 13, underline_bottom = 14;

const glyph_width = 8, glyph_height = 16, rows = 25;
const border_pixels = 8;
// The screen grows to fill its room up to twice its size in CSS pixels, so
// that on a large window the browser's zoom still makes it bigger or smaller.
const largest_css_scale = 2;
// Whole device pixels per font pixel when they fill at least this much of
// the room; below that the screen is scaled smoothly, from a sharp copy.
const whole_pixel_share = 0.9;
const sharpest_copy = 4;

// What must be drawn again to show frame where shown is on the canvas: all
// of it (first, a change of width or border), or the cells, as indices
// row * 80 + column, that changed, blink (when the blink phases changed) or
// lose or gain the cursor.
export function stale_cells(frame, shown, first, blink_changed) {
    const f = frame;
    const all = first || f[frame_layout.columns] !== shown[frame_layout.columns] ||
        f[frame_layout.border] !== shown[frame_layout.border];
    const columns = f[frame_layout.columns] === 40 ? 40 : 80;
    const cursor_moved = ['cursor_row', 'cursor_column', 'cursor_visible', 'cursor_shape']
        .some((k) => f[frame_layout[k]] !== shown[frame_layout[k]]);
    const cursor_at = (f[frame_layout.cursor_row] - 1) * 80 + f[frame_layout.cursor_column] - 1;
    const was_at = (shown[frame_layout.cursor_row] - 1) * 80 + shown[frame_layout.cursor_column] - 1;
    const cells = [];
    for (let row = 0; row < rows; row++) {
        for (let column = 0; column < columns; column++) {
            const i = row * 80 + column;
            const attr = f[2 * i + 1];
            if (all || f[2 * i] !== shown[2 * i] || attr !== shown[2 * i + 1] ||
                (blink_changed && (attr & 0x80 || i === cursor_at)) ||
                (cursor_moved && (i === cursor_at || i === was_at)))
                cells.push(i);
        }
    }
    return { all, cells };
}

export class TextScreen {
    // font: 256 glyphs of 16 bytes; palette: 16 RGB triples; reserved_below:
    // the CSS pixels the page keeps under the screen, now.
    constructor(canvas, font, palette, reserved_below = () => 0) {
        this.reserved_below = reserved_below;
        this.canvas = canvas;
        this.font = font;
        this.width = 80 * glyph_width + 2 * border_pixels;
        this.height = rows * glyph_height + 2 * border_pixels;
        // The frame is drawn at one pixel per font pixel here, then copied to
        // the canvas at its whole-number magnification.
        this.source = document.createElement('canvas');
        this.source.width = this.width;
        this.source.height = this.height;
        this.source_context = this.source.getContext('2d', { alpha: false });
        this.magnification = 1;
        canvas.width = this.width;
        canvas.height = this.height;
        this.context = canvas.getContext('2d', { alpha: false });
        this.image = this.source_context.createImageData(this.width, this.height);
        this.pixels = new Uint32Array(this.image.data.buffer);
        // Colours as the canvas's little-endian RGBA words.
        this.colours = [];
        for (let i = 0; i < 16; i++) {
            const [r, g, b] = palette.slice(3 * i, 3 * i + 3);
            this.colours.push((0xFF << 24 | b << 16 | g << 8 | r) >>> 0);
        }
        this.shown = new Uint8Array(frame_layout.size);
        this.frame = new Uint8Array(frame_layout.size);
        this.first = true;
        this.timer = null;
        this.phase = { cursor: true, text: true };
        this.draws = 0;
        this.fit();
        window.addEventListener('resize', () => this.fit());
    }

    // The size that fills the room the page leaves: its width, and the
    // window's height below the screen's top less what the page keeps under
    // the screen (the touch keys), never more than largest_css_scale.
    fit() {
        const ratio = window.devicePixelRatio || 1;
        const room = this.canvas.parentElement.getBoundingClientRect();
        const below = this.reserved_below();
        const css_scale = Math.max(0, Math.min(room.width / this.width,
            (window.innerHeight - Math.max(room.top, 0) - below) / this.height, largest_css_scale));
        const device = css_scale * ratio;
        const whole = Math.floor(device);
        const crisp = whole >= 1 && whole >= whole_pixel_share * device;
        const shown = crisp ? whole : device;
        const magnification = crisp ? 1 : Math.min(sharpest_copy, Math.max(1, Math.ceil(device)));
        this.canvas.style.width = `${this.width * shown / ratio}px`;
        this.canvas.style.height = `${this.height * shown / ratio}px`;
        this.canvas.style.imageRendering = crisp ? 'pixelated' : 'auto';
        this.crisp = crisp;
        if (magnification !== this.magnification) {
            this.magnification = magnification;
            this.canvas.width = this.width * magnification;
            this.canvas.height = this.height * magnification;
            // Before the first frame there is nothing to copy.
            if (!this.first)
                this.copy(0, 0, this.width, this.height);
        }
    }

    // Copies a rectangle of the drawn frame to the canvas, each font pixel a
    // square of whole canvas pixels.
    copy(x, y, w, h) {
        const m = this.magnification;
        this.context.imageSmoothingEnabled = false;
        this.context.drawImage(this.source, x, y, w, h, x * m, y * m, w * m, h * m);
    }

    // Shows a frame; only cells that changed are drawn again.
    draw(frame) {
        this.frame.set(frame);
        this.paint(false);
        this.schedule_blink();
    }

    // Draws what differs between the frame and what the canvas shows, with
    // the blink phases as they are now; all of it when everything is stale.
    paint(blink_changed) {
        const f = this.frame, shown = this.shown;
        const { all, cells } = stale_cells(f, shown, this.first, blink_changed);
        let dirty = null;
        const touch = (x, y, w, h) => {
            if (!dirty) { dirty = { x0: x, y0: y, x1: x + w, y1: y + h }; return; }
            dirty.x0 = Math.min(dirty.x0, x); dirty.y0 = Math.min(dirty.y0, y);
            dirty.x1 = Math.max(dirty.x1, x + w); dirty.y1 = Math.max(dirty.y1, y + h);
        };
        if (all) {
            this.pixels.fill(this.colours[f[frame_layout.border] & 15]);
            touch(0, 0, this.width, this.height);
        }
        const columns = f[frame_layout.columns] === 40 ? 40 : 80;
        const cursor_at = (f[frame_layout.cursor_row] - 1) * 80 + f[frame_layout.cursor_column] - 1;
        // A blank cell on the border's colour is already drawn by the fill
        // (a border of a bright colour is no cell's background).
        const filled = all ? f[frame_layout.border] & 15 : -1;
        for (const i of cells) {
            const attr = f[2 * i + 1];
            const on_fill = ((attr >> 4) & 7) === filled && i !== cursor_at;
            if ((f[2 * i] === 32 || f[2 * i] === 0) && on_fill && !(attr & 0x80))
                continue;
            const row = Math.floor(i / 80), column = i % 80;
            const box = this.cell(row, column, columns, f[2 * i], attr, i === cursor_at, on_fill);
            touch(box.x, box.y, box.w, glyph_height);
        }
        shown.set(f);
        this.first = false;
        if (dirty) {
            const w = dirty.x1 - dirty.x0, h = dirty.y1 - dirty.y0;
            this.source_context.putImageData(this.image, 0, 0, dirty.x0, dirty.y0, w, h);
            this.copy(dirty.x0, dirty.y0, w, h);
            this.draws++;
        }
    }

    // Draws one cell: a glyph in its colours, the blink and the cursor.
    // Blink makes bit 7 of the attribute the blink, not a bright background.
    // on_fill: the cell's background is already there, only the lit pixels
    // are drawn.
    cell(row, column, columns, ch, attr, under_cursor, on_fill = false) {
        const f = this.frame;
        const scale = columns === 40 ? 2 : 1;
        const x = border_pixels + column * glyph_width * scale;
        const y = border_pixels + row * glyph_height;
        const fore = this.colours[attr & 15];
        const back = this.colours[(attr >> 4) & 7];
        const glyph_on = !(attr & 0x80) || this.phase.text;
        const cursor = under_cursor && f[frame_layout.cursor_visible] && this.phase.cursor;
        const top = f[frame_layout.cursor_shape] ? 0 : underline_top;
        const bottom = f[frame_layout.cursor_shape] ? glyph_height - 1 : underline_bottom;
        for (let line = 0; line < glyph_height; line++) {
            let bits = glyph_on ? this.font[ch * glyph_height + line] : 0;
            if (cursor && line >= top && line <= bottom)
                bits = 0xFF;
            let at = (y + line) * this.width + x;
            if (on_fill) {
                for (let bit = 0; bits; bits = (bits << 1) & 0xFF, bit++)
                    if (bits & 0x80)
                        for (let s = 0; s < scale; s++)
                            this.pixels[at + bit * scale + s] = fore;
                continue;
            }
            for (let bit = 0; bit < glyph_width; bit++) {
                const colour = bits & (0x80 >> bit) ? fore : back;
                for (let s = 0; s < scale; s++)
                    this.pixels[at++] = colour;
            }
        }
        return { x, y, w: glyph_width * scale };
    }

    // Something on the screen blinks: the cursor or text with bit 7 set.
    blinking() {
        const f = this.frame;
        if (f[frame_layout.cursor_visible])
            return true;
        for (let i = 1; i < 4000; i += 2)
            if (f[i] & 0x80)
                return true;
        return false;
    }

    // The one timer of a still screen: the next blink phase change, while
    // anything blinks.
    schedule_blink() {
        if (this.timer !== null || !this.blinking())
            return;
        const now = performance.now();
        const period = cursor_phase_frames * vga_frame_ms;
        // The phase boundary nearest now is the current one, so a timer that
        // fires a little early does not fire twice.
        const next = (Math.round(now / period) + 1) * period;
        this.timer = setTimeout(() => {
            this.timer = null;
            const frames = Math.floor(performance.now() / vga_frame_ms + 0.5);
            this.phase.cursor = Math.floor(frames / cursor_phase_frames) % 2 === 0;
            this.phase.text = Math.floor(frames / text_phase_frames) % 2 === 0;
            this.paint(true);
            this.schedule_blink();
        }, next - now);
    }

    // The cells as the test hook gives them: rows of raw PC character codes.
    rows() {
        const f = this.frame, columns = f[frame_layout.columns] === 40 ? 40 : 80, out = [];
        for (let row = 0; row < rows; row++) {
            let text = '';
            for (let column = 0; column < columns; column++)
                text += String.fromCharCode(f[2 * (row * 80 + column)]);
            out.push(text.replace(/ +$/, ''));
        }
        return out;
    }
}
