// A small model of the terminal the output path writes to: a grid of cells
// with a pen, a cursor with the pending wrap of the last column, a scroll
// region, and background colour erase. It knows only the control functions
// the renderer and the size notice send; any other byte is a fault, as is
// anything a real terminal would take differently. Checking the grid
// against the video memory is the fuzz target's. A header, since every
// fuzz/*.cpp is a target of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzzing {

// The pen as SGR left it; -1 for the terminal's default colour. unknown
// stands for whatever an earlier program may have left.
struct Pen {
    int fg = -1;
    int bg = -1;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
    bool unknown = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct ModelCell {
    char32_t glyph = U' ';
    Pen pen;
};

class VtModel {
public:
    // A character the renderer can never have drawn: what a cell shows
    // when the model does not know.
    static constexpr char32_t unknown_glyph = 0xFFFF;

    VtModel(int columns, int rows) { resize(columns, rows); }

    // As a terminal's size change: the contents are anything, the cursor
    // stays within the new size, the modes are kept.
    void resize(int columns, int rows);
    // As after another program used the terminal: nothing is known.
    void forget();

    // Interprets bytes; false, with why() saying what, on a byte sequence
    // the model does not take.
    bool feed(std::string_view bytes);
    const char* why() const { return m_why; }

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    const ModelCell& cell(int row, int column) const
    {
        return m_cells[static_cast<std::size_t>((row - 1) * m_columns + (column - 1))];
    }
    int cursor_row() const { return m_row; }
    int cursor_column() const { return m_column; }
    // 1 shown, 0 hidden, -1 not known.
    int cursor_visible() const { return m_visible; }
    // The last DECSCUSR parameter; -1 when not known.
    int cursor_style() const { return m_style; }

private:
    bool fail(const char* why);
    bool control_sequence(std::string_view params, char intermediate, char final);
    bool select_graphic_rendition(std::string_view params);
    void put(char32_t glyph);
    void line_feed();
    void scroll_up();
    ModelCell blank() const;
    ModelCell& at(int row, int column)
    {
        return m_cells[static_cast<std::size_t>((row - 1) * m_columns + (column - 1))];
    }

    int m_columns = 0;
    int m_rows = 0;
    std::vector<ModelCell> m_cells;
    Pen m_pen;
    int m_row = 1;
    int m_column = 1;
    bool m_wrap_pending = false;
    int m_top = 1;
    int m_bottom = 1;
    int m_visible = -1;
    int m_style = -1;
    const char* m_why = "";
};

inline void VtModel::resize(int columns, int rows)
{
    m_columns = columns;
    m_rows = rows;
    m_cells.assign(static_cast<std::size_t>(columns * rows), ModelCell{unknown_glyph, Pen{-1, -1, false, false, false, true}});
    m_row = m_row > rows ? rows : m_row;
    m_column = m_column > columns ? columns : m_column;
    m_wrap_pending = false;
    m_top = 1;
    m_bottom = rows;
}

inline void VtModel::forget()
{
    resize(m_columns, m_rows);
    m_pen = Pen{-1, -1, false, false, false, true};
    // The worst place the cursor can be: the last cell, about to wrap.
    m_row = m_rows;
    m_column = m_columns;
    m_wrap_pending = true;
    m_visible = -1;
    m_style = -1;
}

inline bool VtModel::fail(const char* why)
{
    m_why = why;
    return false;
}

inline ModelCell VtModel::blank() const
{
    // Erased and scrolled-in cells take the background in force (BCE).
    Pen pen;
    pen.bg = m_pen.bg;
    pen.reverse = m_pen.reverse;
    pen.unknown = m_pen.unknown;
    return ModelCell{U' ', pen};
}

inline void VtModel::scroll_up()
{
    for (int row = m_top; row < m_bottom; ++row)
        for (int column = 1; column <= m_columns; ++column)
            at(row, column) = at(row + 1, column);
    for (int column = 1; column <= m_columns; ++column)
        at(m_bottom, column) = blank();
}

inline void VtModel::line_feed()
{
    m_wrap_pending = false;
    if (m_row == m_bottom)
        scroll_up();
    else if (m_row < m_rows)
        ++m_row;
}

inline void VtModel::put(char32_t glyph)
{
    if (m_wrap_pending) {
        m_column = 1;
        line_feed();
    }
    at(m_row, m_column) = ModelCell{glyph, m_pen};
    if (m_column == m_columns)
        m_wrap_pending = true;
    else
        ++m_column;
}

inline bool VtModel::select_graphic_rendition(std::string_view params)
{
    std::vector<int> codes;
    int value = 0;
    bool any = false;
    for (const char c : params) {
        if (c == ';') {
            codes.push_back(any ? value : 0);
            value = 0;
            any = false;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
            if (value > 9999)
                return fail("an SGR parameter out of range");
        } else {
            return fail("an SGR parameter that is not a number");
        }
    }
    codes.push_back(any ? value : 0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0)
            m_pen = Pen{};
        else if (code == 1)
            m_pen.bold = true;
        else if (code == 22)
            m_pen.bold = false;
        else if (code == 5)
            m_pen.blink = true;
        else if (code == 25)
            m_pen.blink = false;
        else if (code == 7)
            m_pen.reverse = true;
        else if (code == 27)
            m_pen.reverse = false;
        else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97))
            m_pen.fg = code;
        else if (code == 39)
            m_pen.fg = -1;
        else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107))
            m_pen.bg = code;
        else if (code == 49)
            m_pen.bg = -1;
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5 && codes[i + 2] < 256) {
            // An indexed colour, kept apart from the SGR numbers above.
            (code == 38 ? m_pen.fg : m_pen.bg) = 1000 + codes[i + 2];
            i += 2;
        } else if ((code == 38 || code == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
            (code == 38 ? m_pen.fg : m_pen.bg) = 2000 + (codes[i + 2] << 16 | codes[i + 3] << 8 | codes[i + 4]);
            i += 4;
        } else {
            return fail("an SGR code the model does not know");
        }
    }
    // SGR 0 sets every attribute: what came before no longer matters.
    if (!codes.empty() && codes[0] == 0)
        m_pen.unknown = false;
    return true;
}

inline bool VtModel::control_sequence(std::string_view params, char intermediate, char final)
{
    if (final == 'm' && intermediate == 0)
        return select_graphic_rendition(params);
    if (final == 'q' && intermediate == ' ') {
        if (params.size() != 1 || params[0] < '0' || params[0] > '6')
            return fail("a cursor style the model does not know");
        m_style = params[0] - '0';
        return true;
    }
    if (intermediate != 0)
        return fail("an intermediate byte the model does not know");
    if (final == 'h' || final == 'l') {
        if (params != "?25")
            return fail("a mode other than the cursor's visibility");
        m_visible = final == 'h' ? 1 : 0;
        return true;
    }
    // The rest take up to two plain numbers.
    int numbers[2] = {0, 0};
    int count = 0;
    for (const char c : params) {
        if (c == ';') {
            if (++count > 1)
                return fail("more than two parameters");
        } else if (c >= '0' && c <= '9') {
            numbers[count] = numbers[count] * 10 + (c - '0');
            if (numbers[count] > 9999)
                return fail("a parameter out of range");
        } else {
            return fail("a parameter that is not a number");
        }
    }
    m_wrap_pending = false;
    if (final == 'H') {
        const int row = numbers[0] == 0 ? 1 : numbers[0];
        const int column = numbers[1] == 0 ? 1 : numbers[1];
        if (row > m_rows || column > m_columns)
            return fail("a cursor position off the terminal");
        m_row = row;
        m_column = column;
        return true;
    }
    if (final == 'J') {
        if (params != "2")
            return fail("an erase other than the whole display");
        for (ModelCell& c : m_cells)
            c = blank();
        return true;
    }
    if (final == 'r') {
        const int top = numbers[0] == 0 ? 1 : numbers[0];
        const int bottom = (count == 0 || numbers[1] == 0) ? m_rows : numbers[1];
        if (params.empty()) {
            m_top = 1;
            m_bottom = m_rows;
        } else if (top < bottom && bottom <= m_rows) {
            m_top = top;
            m_bottom = bottom;
        } else {
            return fail("a scroll region the terminal would ignore");
        }
        m_row = 1;
        m_column = 1;
        return true;
    }
    return fail("a control sequence the model does not know");
}

inline bool VtModel::feed(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[')
                return fail("an ESC that does not start a control sequence");
            std::size_t j = i + 2;
            const std::size_t first = j;
            while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3F)
                ++j;
            const std::string_view params = bytes.substr(first, j - first);
            char intermediate = 0;
            if (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F)
                intermediate = bytes[j++];
            if (j >= bytes.size() || bytes[j] < 0x40 || bytes[j] > 0x7E)
                return fail("a control sequence without its final byte");
            if (!control_sequence(params, intermediate, bytes[j]))
                return false;
            i = j + 1;
        } else if (b == '\n') {
            line_feed();
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            return fail("a control byte the model does not take");
        } else if (b < 0x80) {
            put(b);
            ++i;
        } else {
            int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
            if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size())
                return fail("a broken UTF-8 sequence");
            char32_t cp = b & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
                if ((c & 0xC0) != 0x80)
                    return fail("a broken UTF-8 sequence");
                cp = cp << 6 | (c & 0x3F);
            }
            put(cp);
            i += static_cast<std::size_t>(length);
        }
    }
    return true;
}

}  // namespace fuzzing
