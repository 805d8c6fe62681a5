// The title screen, shown once before the first run.
#include "app/quiz_run.h"
#include "console/screen.h"

namespace mirquon {

namespace {

constexpr std::string_view title = "        *****   MIRQUON : Test Your Sex IQ  *****   ";
constexpr std::string_view notice = "                 FREEWARE VERSION 1.0";
constexpr std::string_view welcome =
    "Welcome to MIRQUON!  This sex education software program instructs as well as   "
    "amuses on the topic of sex.  MIRQUON asks multiple choice questions on a wide   "
    "range of sex topics and scores your SEX IQ.";
constexpr std::string_view directions =
    "MIRQUON will direct you every step of the way.   There are 210 questions and you"
    "can start with any question you like. Do not press the enter key after respond- "
    "ing to any of the multiple choice questions.  ";

static_assert(title.size() == 52);
static_assert(notice.size() <= 17 + 22);
static_assert(welcome.size() == 203);
static_assert(directions.size() == 206);

void empty_rows(int count)
{
    for (int i = 0; i < count; ++i)
        print_line("");
}

}  // namespace

void show_title()
{
    hide_key_line();
    set_text_mode();
    set_width(80);
    set_color(7, 0);
    clear_screen();
    empty_rows(2);
    print_line(title);
    print_line(notice);
    empty_rows(2);
    print_line(welcome);
    empty_rows(1);
    print_line(directions);
    empty_rows(2);
    print_line("GOOD LUCK!");
    empty_rows(5);
}

}  // namespace mirquon
