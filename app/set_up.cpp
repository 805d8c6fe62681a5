// Run set-up: the resets, how many questions, where to start, and the
// minimum and range rules.
#include "app/quiz_run.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace mirquon {

void set_up_run(QuizRun& run, QuestionBank& bank)
{
    const Number zero;
    run.answered_count = zero;
    run.position = zero;
    run.right_count = zero;
    run.end_number = zero;
    run.bank_limit = Number(210.0f);
    bank.rewind();
    run.question_count = zero;
    run.start_number = zero;
    run.percent = zero;
    run.records_read = zero;
    run.skip_index = zero;
    run.short_pause = zero;
    run.long_pause = zero;
    run.percent_per_answer = zero;

    print_line("");
    run.question_count = input_number("HOW MANY QUESTIONS SHALL I DO");
    if (run.question_count < Number(3.0f)) {
        print_line("THAT'S NOT ENOUGH. LET'S DO 3. ");
        run.question_count = Number(3.0f);
    }
    print_line("");
    run.start_number = input_number("WHICH QUESTION NUMBER SHALL WE START WITH");
    run.end_number = run.start_number + run.question_count;
    run.bank_limit = Number(210.0f);
    if (run.end_number > run.bank_limit + Number(1.0f)) {
        print_text("QUESTION NUMBER OUT OF RANGE. THERE ARE");
        print_number(run.bank_limit);
        print_line(" QUESTIONS");
        print_line("LET'S DO TO MAXIMUM");
    }
    print_line("");
}

}  // namespace mirquon
