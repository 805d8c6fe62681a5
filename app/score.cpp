// The score report: the percentage in two rounded steps and its rating.
#include "app/quiz_run.h"
#include "console/screen.h"

namespace mirquon {

void report_score(QuizRun& run)
{
    if (!(run.position > Number(1.0f)))
        return;
    run.percent_per_answer = Number(100.0f) / run.answered_count;
    run.percent = run.percent_per_answer * run.right_count;
    if (run.percent.zero_or_negative()) {
        print_line("A SHUT-OUT, BETTER LUCK NEXT TIME ....");
        print_line("");
        return;
    }
    print_line("");
    print_text("THAT'S");
    print_number(whole_part(run.percent));
    print_line("PERCENT.");
    if (!(run.percent > Number(25.0f)))
        print_line("YOU NEED MORE PRACTICE TO INCREASE YOUR SEX IQ.");
    else if (!(run.percent > Number(50.0f)))
        print_line("A LITTLE MORE PRACTICE WILL HELP YOUR SEX IQ.");
    else if (!(run.percent > Number(75.0f)))
        print_line("NOT BAD, BUT ROOM FOR IMPROVEMENT.");
    else
        print_line("YOUR SEX IQ IS QUITE IMPRESSIVE.");
    print_line("");
}

}  // namespace mirquon
