// The script of the measured game and the check that each prompt is the one
// expected, so a changed program cannot be measured on the wrong screen.
#include "bench/scripted_game.h"

#include <cstring>

#include "app/quiz_run.h"

namespace mirquon::bench {

namespace {

// The cursor row's text before the cursor.
std::string text_before_cursor(const pc::VideoMemory& video)
{
    std::string text;
    for (int c = 1; c < video.cursor_column(); ++c)
        text.push_back(static_cast<char>(video.cell(video.cursor_row(), c).ch));
    return text;
}

bool any_row_starts_with(const pc::VideoMemory& video, const char* text)
{
    const int length = static_cast<int>(std::strlen(text));
    for (int r = 1; r <= pc::VideoMemory::rows; ++r) {
        int c = 0;
        while (c < length && video.cell(r, c + 1).ch == static_cast<unsigned char>(text[c]))
            ++c;
        if (c == length)
            return true;
    }
    return false;
}

}  // namespace

void ScriptedGame::expect(const pc::VideoMemory& video, const char* prompt) const
{
    const std::string text = text_before_cursor(video);
    if (text != prompt)
        throw OffScript{text};
}

void ScriptedGame::on_wait(pc::MemoryHost& keys, const pc::VideoMemory& video)
{
    switch (m_step) {
    case Step::count:
        expect(video, "HOW MANY QUESTIONS SHALL I DO? ");
        keys.type(std::to_string(m_questions) + "\r");
        m_step = Step::start;
        return;
    case Step::start:
        expect(video, "WHICH QUESTION NUMBER SHALL WE START WITH? ");
        keys.type("1\r");
        m_step = Step::answer;
        return;
    case Step::answer:
        expect(video, "ENTER YOUR ANSWER");
        keys.type(std::string(1, "abc"[m_answers % 3]));
        if (++m_answers == m_questions)
            m_step = Step::again;
        return;
    case Step::again:
        expect(video, "           DO YOU WANT TO TRY AGAIN? ");
        keys.type("n\r");
        m_step = Step::farewell;
        return;
    case Step::farewell:
        if (!any_row_starts_with(video, "Press any key to exit"))
            throw OffScript{text_before_cursor(video)};
        keys.type("k");
        m_step = Step::done;
        return;
    case Step::done:
        throw OffScript{text_before_cursor(video)};
    }
}

void play(pc::Host& program_host, pc::MemoryHost& keys, ScriptedGame& game)
{
    keys.on_wait = [&](pc::MemoryHost& k) { game.on_wait(k, program_host.video()); };
    try {
        run_program(program_host);
    } catch (const pc::ProgramEnded& end) {
        if (end.ending != pc::Ending::normal || end.status != 0 || !game.finished())
            throw OffScript{"the program ended before the script did"};
    }
}

}  // namespace mirquon::bench
