// The whole game the measuring tools play on the in-memory host, the same one
// bench/run.py types into the real binary. Measuring is left to the tools.
#pragma once

#include <string>

#include "pc/memory_host.h"
#include "pc/video_memory.h"

namespace mirquon::bench {

// Thrown when the screen at a wait is not the one the script expects.
struct OffScript {
    std::string row;
};

// Count n, start at 1, a, b, c in turn for the answers, N at the try-again
// prompt, then a key on the farewell screen.
class ScriptedGame {
public:
    // questions is at least 3, the fewest the program asks.
    explicit ScriptedGame(int questions) : m_questions(questions) {}

    // Types the reply to the prompt the cursor stands at on video.
    void on_wait(pc::MemoryHost& keys, const pc::VideoMemory& video);

    int answers() const { return m_answers; }
    bool finished() const { return m_step == Step::done; }

private:
    enum class Step : unsigned char { count, start, answer, again, farewell, done };

    void expect(const pc::VideoMemory& video, const char* prompt) const;

    int m_questions;
    int m_answers = 0;
    Step m_step = Step::count;
};

// Plays the script to the program's end; throws OffScript when it goes astray.
void play(pc::Host& program_host, pc::MemoryHost& keys, ScriptedGame& game);

}  // namespace mirquon::bench
