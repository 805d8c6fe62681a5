// The in-memory host: scripted keys in time order, a virtual clock that
// jumps instead of sleeping, and tones recorded instead of sounded.
#include "pc/memory_host.h"

#include <algorithm>
#include <utility>

#include "pc/speaker.h"

namespace pc {

void MemoryHost::type(std::string_view bytes)
{
    for (unsigned char b : bytes)
        type_key(Keystroke{b, 0});
}

void MemoryHost::type_key(Keystroke key) { type_at(m_now, key); }

void MemoryHost::type_at(Clock at, Keystroke key)
{
    Event e{std::max(at, m_script.empty() ? at : m_script.back().at), false, key};
    m_script.push_back(e);
    deliver_due();
}

void MemoryHost::break_at(Clock at)
{
    Event e{std::max(at, m_script.empty() ? at : m_script.back().at), true, {}};
    m_script.push_back(e);
    deliver_due();
}

void MemoryHost::press_break() { break_at(m_now); }

void MemoryHost::deliver_due()
{
    while (!m_script.empty() && m_script.front().at <= m_now) {
        const Event e = m_script.front();
        m_script.pop_front();
        if (e.is_break) {
            m_break = true;
            silence();
        } else {
            m_queue.push_back(e.key);
        }
    }
}

void MemoryHost::advance_to(Clock t)
{
    // Events due before t arrive in order, each at its own time.
    while (!m_script.empty() && m_script.front().at <= t) {
        m_now = std::max(m_now, m_script.front().at);
        deliver_due();
    }
    m_now = std::max(m_now, t);
}

std::optional<Keystroke> MemoryHost::take_key()
{
    deliver_due();
    if (m_queue.empty())
        return std::nullopt;
    Keystroke k = m_queue.front();
    m_queue.pop_front();
    return k;
}

void MemoryHost::wait_for_input()
{
    deliver_due();
    if (on_wait)
        on_wait(*this);
    if (!m_queue.empty() || m_break)
        return;
    if (m_script.empty())
        throw ScriptExhausted{};
    advance_to(m_script.front().at);
}

bool MemoryHost::take_break()
{
    deliver_due();
    return std::exchange(m_break, false);
}

void MemoryHost::pause(std::chrono::milliseconds length) { advance_to(m_now + length); }

void MemoryHost::start_tone(unsigned divisor, unsigned ticks)
{
    // As on the terminal: a break cuts the wait short (its silence ends the
    // tone), and no tone starts while a break waits to be taken.
    while (m_tone_end > m_now && !m_break) {
        if (!m_script.empty() && m_script.front().at < m_tone_end)
            advance_to(m_script.front().at);
        else
            advance_to(m_tone_end);
    }
    if (m_break)
        return;
    const Clock length = std::chrono::duration_cast<Clock>(tone_length(ticks));
    m_tones.push_back(Tone{m_now, divisor, ticks, length});
    m_tone_end = m_now + length;
}

void MemoryHost::silence()
{
    if (m_tone_end > m_now) {
        if (!m_tones.empty())
            m_tones.back().length = m_now - m_tones.back().start;
        m_tone_end = m_now;
    }
}

void MemoryHost::leave(Ending ending, int status)
{
    m_tone_end = m_now;
    throw ProgramEnded{ending, status};
}

std::size_t MemoryHost::keys_waiting() const { return m_queue.size(); }

std::string MemoryHost::row(int r) const
{
    std::string s;
    for (int c = 1; c <= m_video.columns(); ++c)
        s.push_back(static_cast<char>(m_video.cell(r, c).ch));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::vector<std::string> MemoryHost::rows() const
{
    std::vector<std::string> out;
    for (int r = 1; r <= VideoMemory::rows; ++r)
        out.push_back(row(r));
    return out;
}

}  // namespace pc
