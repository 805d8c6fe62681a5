// The main sequence: start-up, the title once, the run cycle while the
// player wants another run, then the exit.
#include "app/quiz_run.h"
#include "frame/frame.h"

namespace mirquon {

void run_program(pc::Host& host)
{
    start_up(host);
    QuizRun run;
    QuestionBank bank;
    show_title();
    bool play_again = true;
    while (play_again) {
        set_up_run(run, bank);
        run_questions(run, bank);
        report_score(run);
        play_again = finish(run);
    }
    exit_to_dos();
}

}  // namespace mirquon
