// Parses terminal input into keystrokes: escape sequences through the key
// table, UTF-8 through code page 437, single bytes as themselves. Queueing the
// keys and reading the terminal are the host's.
//
// A partial sequence that times out is a lone Esc when it is ESC alone and is
// dropped otherwise: a cut-off "ESC [ 1 ;" is never typed text.
#include "pc/key_decoder.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/key_table.h"

namespace pc {

namespace {

constexpr char esc = '\x1b';
// Longest escape sequence kept waiting for its end; longer ones are noise.
constexpr std::size_t longest_sequence = 128;

enum class Match : std::uint8_t { key, ignored, partial };

struct Parsed {
    Match match = Match::ignored;
    std::size_t length = 0;
    Keystroke key{};
};

Parsed key_of(Keystroke key, std::size_t length) { return Parsed{Match::key, length, key}; }
Parsed ignored(std::size_t length) { return Parsed{Match::ignored, length, {}}; }
Parsed partial() { return Parsed{Match::partial, 0, {}}; }

bool is_final(char b) { return (b >= 0x40 && b <= 0x7E) || b == '$'; }
bool is_parameter(char b) { return b >= 0x20 && b <= 0x3F; }

// The sequence after ESC as a key if the table knows it, dropped whole if not.
Parsed look_up(std::string_view sequence)
{
    const auto table = escape_keys();
    const auto hit = std::find_if(table.begin(), table.end(),
                                  [sequence](const EscapeKey& e) { return e.sequence == sequence; });
    if (hit == table.end())
        return ignored(sequence.size() + 1);
    return key_of(hit->key, sequence.size() + 1);
}

// A CSI sequence: parameters and intermediates up to a final byte. The Linux
// console's "CSI [ x" and the old mouse report "CSI M b x y" are read as wholes.
// rxvt ends its Shift forms with '$', which counts as a final byte here.
Parsed parse_csi(std::string_view in)
{
    if (in.size() < 3)
        return partial();
    if (in[2] == '[') {
        if (in.size() < 4)
            return partial();
        if (in[3] < 0x40 || in[3] > 0x7E)
            return ignored(3);
        return look_up(in.substr(1, 3));
    }
    if (in[2] == 'M')
        return in.size() < 6 ? partial() : ignored(6);
    std::size_t end = 2;
    while (end < in.size() && is_parameter(in[end]) && in[end] != '$')
        ++end;
    if (end == in.size())
        return end >= longest_sequence ? ignored(end) : partial();
    if (!is_final(in[end]))
        return ignored(end);
    return look_up(in.substr(1, end));
}

// An operating system command, a terminal's answer to a query, up to BEL or
// ESC \; it carries no key.
Parsed parse_osc(std::string_view in)
{
    for (std::size_t i = 2; i < in.size(); ++i) {
        if (in[i] == '\a')
            return ignored(i + 1);
        if (in[i] == esc) {
            if (i + 1 == in.size())
                return partial();
            return ignored(in[i + 1] == '\\' ? i + 2 : i);
        }
    }
    return in.size() >= longest_sequence ? ignored(in.size()) : partial();
}

Parsed parse_escape(std::string_view in)
{
    if (in.size() < 2)
        return partial();
    if (in[1] == '[')
        return parse_csi(in);
    if (in[1] == ']')
        return parse_osc(in);
    if (in[1] == 'O') {
        if (in.size() < 3)
            return partial();
        if (in[2] < 0x20 || in[2] > 0x7E)
            return ignored(2);
        return look_up(in.substr(1, 2));
    }
    // Alt with a key: Esc, then the key on its own.
    return key_of(esc_key, 1);
}

bool is_continuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

// One UTF-8 character as its PC code; characters outside code page 437 and
// malformed bytes are dropped.
Parsed parse_utf8(std::string_view in)
{
    const auto lead = static_cast<unsigned char>(in[0]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, cp = lead & 0x1F, smallest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, cp = lead & 0x0F, smallest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, cp = lead & 0x07, smallest = 0x10000;
    else
        return ignored(1);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == in.size())
            return partial();
        if (!is_continuation(in[i]))
            return ignored(i);
        cp = (cp << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
    }
    if (cp < smallest)
        return ignored(length);
    const auto ch = cp437_from_unicode(cp);
    if (!ch)
        return ignored(length);
    return key_of(Keystroke{*ch, 0}, length);
}

Parsed parse(std::string_view in)
{
    const auto b = static_cast<unsigned char>(in[0]);
    if (b == esc)
        return parse_escape(in);
    if (b >= 0x80)
        return parse_utf8(in);
    return key_of(ascii_keys[b], 1);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::chrono::milliseconds now, std::vector<KeyEvent>& out)
{
    // A partial sequence whose time ran out before these bytes came is over,
    // whether or not tick has seen it yet.
    tick(now, out);
    const bool continuing = !m_pending.empty();
    m_pending.append(bytes);

    std::string_view rest = m_pending;
    while (!rest.empty()) {
        const Parsed p = parse(rest);
        if (p.match == Match::partial)
            break;
        if (p.match == Match::key)
            out.push_back(KeyEvent{KeyEvent::Kind::key, p.key});
        rest.remove_prefix(p.length);
    }
    if (!continuing || rest.size() != m_pending.size())
        m_pending_since = now;
    m_pending.erase(0, m_pending.size() - rest.size());
}

void KeyDecoder::tick(std::chrono::milliseconds now, std::vector<KeyEvent>& out)
{
    if (m_pending.empty() || now < m_pending_since + escape_timeout)
        return;
    if (m_pending.size() == 1 && m_pending[0] == esc)
        out.push_back(KeyEvent{KeyEvent::Kind::key, esc_key});
    m_pending.clear();
}

std::optional<std::chrono::milliseconds> KeyDecoder::deadline() const
{
    if (m_pending.empty())
        return std::nullopt;
    return m_pending_since + escape_timeout;
}

}  // namespace pc
