// The browser host's waits, keys, tones and ending. Each wait draws the
// screen first, as the terminal host does, then suspends until the page's
// event loop has what it waits for; keys typed meanwhile stay queued.
#include "web/browser_host.h"

#include <limits>
#include <utility>

#include "pc/speaker.h"
#include "web/page.h"

namespace web {

namespace {

constexpr double forever = std::numeric_limits<double>::infinity();

void suspend(double deadline, Wake wake) { page_suspend(deadline, static_cast<int>(wake)); }

}  // namespace

bool BrowserHost::press(ScanCode scan, char32_t character, pc::Modifiers modifiers)
{
    const auto event = browser_key_event(scan, character, modifiers);
    if (!event)
        return false;
    // The break is taken as it arrives, ahead of the keys still queued, and
    // cuts a sounding tone short.
    if (event->kind == pc::KeyEvent::Kind::break_key) {
        m_break = true;
        silence();
    } else {
        m_queue.push_back(event->key);
    }
    return true;
}

std::optional<pc::Keystroke> BrowserHost::take_key()
{
    if (m_queue.empty())
        return std::nullopt;
    const pc::Keystroke key = m_queue.front();
    m_queue.pop_front();
    return key;
}

void BrowserHost::wait_for_input()
{
    present(Prompt::announce);
    while (m_queue.empty() && !m_break)
        suspend(forever, Wake::input);
}

bool BrowserHost::take_break() { return std::exchange(m_break, false); }

void BrowserHost::pause(std::chrono::milliseconds length)
{
    present(Prompt::skip);
    const double deadline = page_now() + static_cast<double>(length.count());
    while (page_now() < deadline)
        suspend(deadline, Wake::deadline_only);
}

void BrowserHost::start_tone(unsigned divisor, unsigned ticks)
{
    present(Prompt::skip);
    while (page_now() < m_tone_end && !m_break)
        suspend(m_tone_end, Wake::break_only);
    // A break silences tones; the caller takes it before anything more sounds.
    if (m_break)
        return;
    const double length = std::chrono::duration<double, std::milli>(pc::tone_length(ticks)).count();
    page_tone(pc::tone_frequency(divisor), length);
    m_tone_end = page_now() + length;
}

void BrowserHost::silence()
{
    m_tone_end = page_now();
    page_silence();
}

const ScreenFrame& BrowserHost::snapshot()
{
    copy_frame(m_video, m_frame);
    return m_frame;
}

void BrowserHost::announce(const std::string& text)
{
    if (!text.empty())
        page_announce(text.data(), text.size());
}

void BrowserHost::present(Prompt prompt)
{
    page_present(&snapshot());
    for (const std::string& line : m_lines.completed(m_video))
        announce(line);
    if (prompt == Prompt::announce)
        announce(m_lines.prompt(m_video));
}

void BrowserHost::leave(pc::Ending ending, int status)
{
    // A normal exit sets the start mode again, which blanks the video memory;
    // the page keeps the farewell it last drew, so the final screen stays.
    if (ending != pc::Ending::normal)
        present(Prompt::skip);
    page_leave(status);
}

}  // namespace web
