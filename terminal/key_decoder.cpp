// Parses terminal input into keystrokes by the grammar of escape sequences:
// CSI and SS3 sequences, the kitty protocol's "CSI ... u", ESC before a key
// as Alt, UTF-8 through code page 437, single bytes as themselves. What each
// sequence means is the key table's; queueing the keys and reading the
// terminal are the host's.
//
// Only ESC with nothing after it, ESC O, ESC P and ESC ] (which are also
// Alt with a key) and a cut-off character wait on the clock: once "ESC [" has
// come, the sequence ends at its final byte, however slowly the rest comes.
// Reports a terminal sends unasked (mouse, focus, pastes) give no key; its
// answers to the host's questions become reports.
#include "terminal/key_decoder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "pc/cp437.h"

namespace pc {

namespace {

constexpr char esc = '\x1b';
// Longest escape sequence kept waiting for its end; longer ones are noise.
constexpr std::size_t longest_sequence = 128;
constexpr std::string_view paste_end = "\x1b[201~";

// A long string is a control string that outgrew what is kept of it.
enum class Match : std::uint8_t { key, ignored, partial, paste, report, long_string };
// Whether a partial sequence resolves when the Esc timeout passes.
enum class Wait : std::uint8_t { for_bytes, for_clock };

struct Parsed {
    Match match = Match::ignored;
    std::size_t length = 0;
    std::optional<KeyName> name;
    Keystroke direct{};
    Wait wait = Wait::for_bytes;
    std::optional<TerminalReport> report{};
};

Parsed key_of(KeyName name, std::size_t length) { return Parsed{Match::key, length, name, {}, Wait::for_bytes}; }
Parsed key_of(Keystroke key, std::size_t length) { return Parsed{Match::key, length, std::nullopt, key, Wait::for_bytes}; }
Parsed ignored(std::size_t length) { return Parsed{Match::ignored, length, std::nullopt, {}, Wait::for_bytes}; }
Parsed partial(Wait wait) { return Parsed{Match::partial, 0, std::nullopt, {}, wait}; }
Parsed report_of(TerminalReport report, std::size_t length)
{
    return Parsed{Match::report, length, std::nullopt, {}, Wait::for_bytes, std::move(report)};
}

// What is known of the keys the terminal sends.
struct Keyboard {
    KeyDialect dialect = KeyDialect::standard;
    // It said it sends kitty's keys.
    bool kitty_keys = false;
};

bool is_final(char b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter(char b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate(char b) { return b >= 0x20 && b <= 0x2F; }
bool is_continuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

// One parameter of a CSI sequence with its colon-separated parts; an absent
// part is -1.
struct Parameter {
    std::array<std::int64_t, 3> parts{-1, -1, -1};
    std::int64_t value() const { return parts[0]; }
};

std::vector<Parameter> parameters_of(std::string_view text)
{
    std::vector<Parameter> out(1);
    std::size_t part = 0;
    for (const char c : text) {
        if (c == ';') {
            out.emplace_back();
            part = 0;
        } else if (c == ':') {
            ++part;
        } else if (c >= '0' && c <= '9' && part < 3) {
            std::int64_t& v = out.back().parts[part];
            v = std::min<std::int64_t>((v < 0 ? 0 : v) * 10 + (c - '0'), 0x7FFFFFFF);
        }
    }
    return out;
}

std::int64_t parameter(const std::vector<Parameter>& ps, std::size_t i) { return i < ps.size() ? ps[i].value() : -1; }

// The numbers of an answer, "Ps;Ps...". Nothing when a field is empty or
// too long to be a number an answer holds.
std::optional<std::vector<int>> report_numbers(std::string_view text)
{
    constexpr std::size_t longest_number = 9;
    std::vector<int> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t to = std::min(text.find(';', from), text.size());
        const std::string_view field = text.substr(from, to - from);
        if (field.empty() || field.size() > longest_number ||
            !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        int value = 0;
        for (const char c : field)
            value = value * 10 + (c - '0');
        out.push_back(value);
        if (to == text.size())
            return out;
        from = to + 1;
    }
}

// xterm's and kitty's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4 (and
// Meta, which counts as Alt); Super and the lock keys do not count.
Modifiers modifiers_of(std::int64_t parameter_value)
{
    if (parameter_value < 2)
        return modifier::none;
    const std::int64_t bits = parameter_value - 1;
    Modifiers m = modifier::none;
    if (bits & 1)
        m |= modifier::shift;
    if (bits & (2 | 32))
        m |= modifier::alt;
    if (bits & 4)
        m |= modifier::ctrl;
    return m;
}

KeyName with(KeyName key, Modifiers m)
{
    key.modifiers = static_cast<Modifiers>(key.modifiers | m);
    return key;
}

// "CSI code;mods u" (kitty) and "CSI 27;mods;code ~" (xterm's modifyOtherKeys).
Parsed kitty_form(const Parameter& code, std::int64_t mods, std::int64_t event, std::size_t length)
{
    if (event == 3)
        return ignored(length);  // a key released
    const KittyCode k = kitty_key(static_cast<std::uint32_t>(std::max<std::int64_t>(code.value(), 0)));
    if (k.kind == KittyKey::modifier_alone)
        return ignored(length);
    if (k.kind == KittyKey::unknown)
        return key_of(unknown_key, length);
    KeyName key = with(k.key, modifiers_of(mods));
    // With Shift, the shifted key the terminal reports beats the US layout's.
    if (key.kind == KeyName::Kind::character && (key.modifiers & modifier::shift) && code.parts[1] > 0) {
        key.character = static_cast<char32_t>(code.parts[1]);
        key.modifiers = static_cast<Modifiers>(key.modifiers & ~modifier::shift);
    }
    return key_of(key, length);
}

// A complete CSI sequence without private marker or intermediates.
Parsed decode_csi(std::string_view params, char final_byte, std::size_t length, const Keyboard& keyboard)
{
    const std::vector<Parameter> ps = parameters_of(params);
    const std::int64_t first = parameter(ps, 0);
    switch (final_byte) {
    case 'P':
        // st sends its Delete as the delete-character control; kitty's
        // protocol, F1 with no modifier; the Linux console, Pause, which
        // the PC's keyboard routine would not pass on.
        if (params.empty() && keyboard.dialect == KeyDialect::linux_console)
            return ignored(length);
        if (params.empty() && !keyboard.kitty_keys)
            return key_of(named(NamedKey::del), length);
        break;
    case 'h':
        // st's Insert is the control that sets insert mode.
        return params == "4" ? key_of(named(NamedKey::insert), length) : ignored(length);
    case 'u':
        return kitty_form(ps[0], parameter(ps, 1), ps.size() > 1 ? ps[1].parts[1] : -1, length);
    case '~':
    case '^':
    case '$':
    case '@': {
        if (final_byte == '~' && first == 200)
            return Parsed{Match::paste, length, std::nullopt, {}, Wait::for_bytes};
        if (final_byte == '~' && first == 27 && ps.size() >= 3)
            return kitty_form(ps[2], parameter(ps, 1), -1, length);
        if (first < 0 || first == 201)
            return ignored(length);
        const auto key = tilde_key(static_cast<int>(first));
        if (!key)
            return key_of(unknown_key, length);
        // rxvt says Ctrl with '^', Shift with '$' and both with '@'.
        Modifiers m = modifiers_of(parameter(ps, 1));
        if (final_byte == '^' || final_byte == '@')
            m |= modifier::ctrl;
        if (final_byte == '$' || final_byte == '@')
            m |= modifier::shift;
        return key_of(with(*key, m), length);
    }
    case 'I':
    case 'O':
    case 'M':
    case 'm':
        return ignored(length);  // focus and mouse reports
    case 'R':
        // Ctrl-F3 and the like, never a cursor position report ("CSI row;col R").
        if (first != 1 || parameter(ps, 1) < 2 || ps.size() != 2)
            return ignored(length);
        break;
    default:
        break;
    }
    const auto key = csi_final_key(final_byte);
    if (!key || (first > 1) || ps.size() > 2)
        return ignored(length);
    return key_of(with(*key, modifiers_of(parameter(ps, 1))), length);
}

// The old mouse report "CSI M b x y": three characters, in UTF-8 when the
// terminal reports columns past 95 that way.
Parsed parse_x10_mouse(std::string_view in)
{
    std::size_t i = 3;
    for (int unit = 0; unit < 3; ++unit) {
        if (i >= in.size())
            return partial(Wait::for_bytes);
        const auto b = static_cast<unsigned char>(in[i]);
        if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= in.size())
                return partial(Wait::for_bytes);
            i += is_continuation(in[i + 1]) ? 2 : 1;
        } else {
            ++i;
        }
    }
    return ignored(i);
}

// An answer in a CSI sequence: DECRPM ("CSI ? mode ; state $ y", where
// only private modes are asked about), the primary device attributes
// ("CSI ? ... c") and kitty's keyboard flags ("CSI ? flags u"). Any other
// sequence with a private marker or intermediates is no key either.
Parsed decode_csi_report(std::string_view params, std::string_view intermediates, char final_byte,
                         std::size_t length)
{
    const bool asked_private = params.starts_with('?');
    const std::string_view fields = asked_private ? params.substr(1) : params;
    if (intermediates == "$" && final_byte == 'y') {
        const auto numbers = report_numbers(fields);
        constexpr int highest_state = 4;  // permanently reset
        if (!asked_private || !numbers || numbers->size() != 2 || (*numbers)[1] > highest_state)
            return ignored(length);
        return report_of(TerminalReport{TerminalReport::Kind::mode, (*numbers)[0], (*numbers)[1], {}}, length);
    }
    if (!asked_private || !intermediates.empty())
        return ignored(length);
    const bool numbers_only =
        std::all_of(fields.begin(), fields.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
    if (final_byte == 'c' && numbers_only)
        return report_of(TerminalReport{TerminalReport::Kind::attributes, 0, 0, {}}, length);
    if (final_byte == 'u') {
        const auto numbers = report_numbers(fields);
        if (numbers && numbers->size() == 1)
            return report_of(TerminalReport{TerminalReport::Kind::kitty_flags, (*numbers)[0], 0, {}}, length);
    }
    return ignored(length);
}

// A CSI sequence: private marker, parameters and intermediates up to a final
// byte. rxvt ends its Shift forms with '$' after a single number, which counts
// as a final byte unless a private marker or a second number says the
// sequence is an answer. The Linux console's "CSI [ x" is read as a whole.
Parsed parse_csi(std::string_view in, const Keyboard& keyboard)
{
    if (in.size() < 3)
        return partial(Wait::for_bytes);
    if (in[2] == '[') {
        if (in.size() < 4)
            return partial(Wait::for_bytes);
        if (!is_final(in[3]))
            return ignored(3);
        const auto key = linux_function_key(in[3]);
        return key ? key_of(*key, 4) : ignored(4);
    }
    if (in[2] == 'M')
        return parse_x10_mouse(in);
    const bool private_marker = in[2] == '<' || in[2] == '=' || in[2] == '>' || in[2] == '?';
    std::size_t end = 2;
    while (end < in.size() && is_parameter(in[end]))
        ++end;
    const std::size_t params_end = end;
    const std::string_view params = in.substr(2, params_end - 2);
    const bool dollar_is_intermediate = private_marker || params.find(';') != std::string_view::npos;
    while (end < in.size() && is_intermediate(in[end]) && (dollar_is_intermediate || in[end] != '$'))
        ++end;
    if (end == in.size())
        return end >= longest_sequence ? ignored(end) : partial(Wait::for_bytes);
    if (!is_final(in[end]) && in[end] != '$')
        return ignored(end);
    if (private_marker || params_end != end)
        return decode_csi_report(params, in.substr(params_end, end - params_end), in[end], end + 1);
    return decode_csi(params, in[end], end + 1, keyboard);
}

// "ESC O x", with a modifier before x in Konsole's and old xterm's forms.
Parsed parse_ss3(std::string_view in, KeyDialect dialect)
{
    if (in.size() < 3)
        return partial(Wait::for_clock);
    std::size_t end = 2;
    while (end < in.size() && ((in[end] >= '0' && in[end] <= '9') || in[end] == ';'))
        ++end;
    if (end == in.size())
        return end >= longest_sequence ? ignored(end) : partial(Wait::for_bytes);
    if (!is_final(in[end])) {
        if (in[end] < 0x20 || in[end] > 0x7E)
            return ignored(end);
        return ignored(end + 1);
    }
    const std::vector<Parameter> ps = parameters_of(in.substr(2, end - 2));
    const auto key = ss3_key(in[end], dialect);
    if (!key)
        return ignored(end + 1);
    return key_of(with(*key, modifiers_of(ps.back().value())), end + 1);
}

// A byte no answer holds, which cuts a control string short: a stray
// introducer (Alt with ] or P) then takes no more than the printable keys
// after it.
bool cuts_string(char b) { return (static_cast<unsigned char>(b) < 0x20 && b != esc) || b == 0x7F; }

// A control string (OSC, DCS) from in[2] up to BEL or ESC \; its body goes to
// answer. One that outgrows what is kept is dropped up to its end.
template <typename Answer>
Parsed parse_control_string(std::string_view in, Answer answer)
{
    if (in.size() < 3)
        return partial(Wait::for_clock);
    for (std::size_t i = 2; i < in.size(); ++i) {
        if (in[i] == '\a')
            return answer(in.substr(2, i - 2), i + 1);
        if (in[i] == esc) {
            if (i + 1 == in.size())
                break;
            if (in[i + 1] == '\\')
                return answer(in.substr(2, i - 2), i + 2);
            return ignored(i);
        }
        if (cuts_string(in[i]))
            return ignored(i);
    }
    if (in.size() >= longest_sequence)
        return Parsed{Match::long_string, in.size(), std::nullopt, {}, Wait::for_bytes};
    return partial(Wait::for_bytes);
}

// An operating system command. The answers about the foreground, background
// and cursor colours are kept when the colour is a short name of safe
// characters, since it goes back to the terminal.
Parsed osc_answer(std::string_view body, std::size_t length)
{
    const std::size_t semicolon = body.find(';');
    if (semicolon == std::string_view::npos)
        return ignored(length);
    const auto number = report_numbers(body.substr(0, semicolon));
    const std::string_view colour = body.substr(semicolon + 1);
    constexpr std::size_t longest_colour = 40;
    if (!number || number->size() != 1 || (*number)[0] < 10 || (*number)[0] > 12 || colour.empty() ||
        colour.size() > longest_colour || !std::all_of(colour.begin(), colour.end(), [](char c) {
            // ASCII only, whatever the locale: the name goes back to the terminal.
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' ||
                   c == '/' || c == '#';
        }))
        return ignored(length);
    return report_of(TerminalReport{TerminalReport::Kind::colour, (*number)[0], 0, std::string(colour)}, length);
}

// A device control string. DECRQSS's answer about the cursor style,
// "1 $ r Ps SP q", is kept; "0 $ r" says the question was not understood.
Parsed dcs_answer(std::string_view body, std::size_t length)
{
    constexpr std::string_view valid = "1$r";
    constexpr std::string_view cursor_style = " q";
    if (body.size() < valid.size() + cursor_style.size() || !body.starts_with(valid) ||
        !body.ends_with(cursor_style))
        return ignored(length);
    const std::string_view value = body.substr(valid.size(), body.size() - valid.size() - cursor_style.size());
    // No number is DECSCUSR's default, 0.
    const auto number = value.empty() ? std::optional(std::vector<int>{0}) : report_numbers(value);
    if (!number || number->size() != 1)
        return ignored(length);
    return report_of(TerminalReport{TerminalReport::Kind::cursor_style, (*number)[0], 0, {}}, length);
}

// One UTF-8 character; malformed bytes are dropped. Characters outside code
// page 437 are dropped later, when the key name becomes a keystroke.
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
            return partial(Wait::for_clock);
        if (!is_continuation(in[i]))
            return ignored(i);
        cp = (cp << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF)
        return ignored(length);
    return key_of(character(cp), length);
}

Parsed parse(std::string_view in, const Keyboard& keyboard);

// ESC and what follows: a sequence, or Alt with the key after it. ESC ESC
// is Alt only before a sequence (rxvt's Alt with a cursor key); else the
// first ESC is the Esc key.
Parsed parse_escape(std::string_view in, const Keyboard& keyboard)
{
    if (in.size() < 2)
        return partial(Wait::for_clock);
    const char next = in[1];
    if (next == '[')
        return parse_csi(in, keyboard);
    if (next == 'O')
        return parse_ss3(in, keyboard.dialect);
    if (next == ']')
        return parse_control_string(in, osc_answer);
    if (next == 'P')
        return parse_control_string(in, dcs_answer);
    if (next == esc) {
        if (in.size() < 3)
            return partial(Wait::for_clock);
        if (in[2] != '[' && in[2] != 'O')
            return key_of(esc_key, 1);
        Parsed inner = parse_escape(in.substr(1), keyboard);
        if (inner.match == Match::partial)
            return inner;
        if (inner.match != Match::key)
            return key_of(esc_key, 1);
        inner.length += 1;
        if (inner.name)
            inner.name = with(*inner.name, modifier::alt);
        return inner;
    }
    if (static_cast<unsigned char>(next) < 0x80)
        return key_of(character(static_cast<unsigned char>(next), modifier::alt), 2);
    Parsed inner = parse_utf8(in.substr(1));
    if (inner.match == Match::partial)
        return inner;
    if (inner.match != Match::key)
        return key_of(esc_key, 1);
    return key_of(unknown_key, inner.length + 1);
}

Parsed parse(std::string_view in, const Keyboard& keyboard)
{
    const auto b = static_cast<unsigned char>(in[0]);
    if (b == esc)
        return parse_escape(in, keyboard);
    if (b >= 0x80)
        return parse_utf8(in);
    return key_of(character(b), 1);
}

void emit(const Parsed& p, std::vector<KeyEvent>& out)
{
    const std::optional<Keystroke> key = p.name ? pc_keystroke(*p.name) : p.direct;
    if (key)
        out.push_back(KeyEvent{KeyEvent::Kind::key, *key});
}

void emit(KeyName name, std::vector<KeyEvent>& out)
{
    if (const auto key = pc_keystroke(name))
        out.push_back(KeyEvent{KeyEvent::Kind::key, *key});
}

// What a sequence that waited in vain for more bytes was: Esc, Alt with an
// introducer typed as a key, or a lone high byte as Alt (the 8-bit meta of
// older terminals). A cut-off character is dropped.
void resolve_timed_out(std::string_view pending, std::vector<KeyEvent>& out)
{
    while (!pending.empty() && pending[0] == esc) {
        if (pending.size() == 1) {
            out.push_back(KeyEvent{KeyEvent::Kind::key, esc_key});
            return;
        }
        if (pending.size() == 2 && pending[1] != esc && static_cast<unsigned char>(pending[1]) < 0x80) {
            emit(character(static_cast<unsigned char>(pending[1]), modifier::alt), out);
            return;
        }
        out.push_back(KeyEvent{KeyEvent::Kind::key, esc_key});
        pending.remove_prefix(1);
    }
    if (pending.size() == 1)
        emit(character(static_cast<unsigned char>(pending[0]) & 0x7F, modifier::alt), out);
}

}  // namespace

bool KeyDecoder::skip_paste(std::string_view& rest)
{
    const auto end = rest.find(paste_end);
    if (end != std::string_view::npos) {
        rest.remove_prefix(end + paste_end.size());
        m_in_paste = false;
        return true;
    }
    // Keep only what may be the start of the end marker.
    std::size_t keep = std::min(rest.size(), paste_end.size() - 1);
    while (keep > 0 && !paste_end.starts_with(rest.substr(rest.size() - keep)))
        --keep;
    rest.remove_prefix(rest.size() - keep);
    return false;
}

bool KeyDecoder::skip_string(std::string_view& rest)
{
    std::size_t i = 0;
    while (i < rest.size() && rest[i] != '\a' && rest[i] != esc && !cuts_string(rest[i]))
        ++i;
    if (i < rest.size() && rest[i] == esc && i + 1 == rest.size()) {
        // Perhaps the start of the ESC \ that ends it.
        rest.remove_prefix(i);
        return false;
    }
    if (i == rest.size()) {
        rest.remove_prefix(i);
        return false;
    }
    // Its end goes with it; a byte that cuts it short is read again.
    if (rest[i] == '\a')
        ++i;
    else if (rest[i] == esc && rest[i + 1] == '\\')
        i += 2;
    rest.remove_prefix(i);
    m_in_string = false;
    return true;
}

void KeyDecoder::feed(std::string_view bytes, std::chrono::milliseconds now, std::vector<KeyEvent>& out)
{
    // A partial sequence whose time ran out before these bytes came is over,
    // whether or not tick has seen it yet.
    tick(now, out);
    const bool continuing = !m_pending.empty();
    m_pending.append(bytes);
    m_pending_waits_for_clock = false;

    std::string_view rest = m_pending;
    while (!rest.empty()) {
        if (m_in_paste || m_in_string) {
            if (!(m_in_paste ? skip_paste(rest) : skip_string(rest)))
                break;
            continue;
        }
        Parsed p = parse(rest, Keyboard{m_options.dialect, m_kitty_keys});
        if (p.match == Match::partial) {
            m_pending_waits_for_clock = p.wait == Wait::for_clock;
            break;
        }
        const bool plain_byte = p.length == 1;
        if (p.match == Match::paste) {
            m_in_paste = true;
        } else if (p.match == Match::long_string) {
            m_in_string = true;
        } else if (p.match == Match::report) {
            if (p.report->kind == TerminalReport::Kind::kitty_flags)
                m_kitty_keys = p.report->number != 0;
            m_reports.push_back(std::move(*p.report));
        } else if (p.match == Match::key) {
            // A CR LF pair, from a terminal in newline mode, is one Enter.
            const bool lf_after_cr = plain_byte && rest[0] == '\n' && m_cr_at && now < *m_cr_at + m_options.escape_timeout;
            if (!lf_after_cr)
                emit(p, out);
        }
        m_cr_at = (plain_byte && rest[0] == '\r') ? std::optional(now) : std::nullopt;
        rest.remove_prefix(p.length);
    }
    if (!continuing || rest.size() != m_pending.size())
        m_pending_since = now;
    m_pending.erase(0, m_pending.size() - rest.size());
}

void KeyDecoder::tick(std::chrono::milliseconds now, std::vector<KeyEvent>& out)
{
    if (m_pending.empty() || !m_pending_waits_for_clock || now < m_pending_since + m_options.escape_timeout)
        return;
    resolve_timed_out(m_pending, out);
    m_pending.clear();
    m_pending_waits_for_clock = false;
}

std::optional<std::chrono::milliseconds> KeyDecoder::deadline() const
{
    if (m_pending.empty() || !m_pending_waits_for_clock)
        return std::nullopt;
    return m_pending_since + m_options.escape_timeout;
}

}  // namespace pc
