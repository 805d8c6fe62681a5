// The whole program on the in-memory host: runs one after another, the
// try-again prompt, the farewell screen and the exit.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "tests/app/quiz_fixture.h"
#include "tests/support/golden_screen.h"

namespace {

// Live heap blocks, to show that a run leaves nothing behind.
std::atomic<long> g_live_blocks{0};

}  // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    ++g_live_blocks;
    return p;
}

void operator delete(void* p) noexcept
{
    if (p != nullptr) {
        --g_live_blocks;
        std::free(p);
    }
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

// The library's temporary buffers (std::stable_sort) come from the nothrow
// form; it must allocate where the replaced delete frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace mirquon {
namespace {

// Plays the program: each time it waits, the next reply is typed and the
// screen as it stood is kept.
class Player {
public:
    explicit Player(pc::MemoryHost& host) : m_host(host)
    {
        host.on_wait = [this](pc::MemoryHost& h) {
            m_screens.push_back(h.rows());
            if (m_next < m_replies.size())
                h.type(m_replies[m_next++]);
            else if (m_more)
                m_more(h);
        };
    }

    Player& then(std::string keys)
    {
        m_replies.push_back(std::move(keys));
        return *this;
    }

    // Runs the program to its end; the screens seen at each wait.
    pc::Ending play()
    {
        try {
            run_program(m_host);
        } catch (const pc::ProgramEnded& end) {
            EXPECT_EQ(end.status, 0);
            return end.ending;
        }
    }

    const std::vector<std::vector<std::string>>& screens() const { return m_screens; }
    const std::vector<std::string>& screen(std::size_t i) const { return m_screens.at(i); }

    std::function<void(pc::MemoryHost&)> m_more;

private:
    pc::MemoryHost& m_host;
    std::vector<std::string> m_replies;
    std::size_t m_next = 0;
    std::vector<std::vector<std::string>> m_screens;
};

// The row index (0-based) of the last row equal to text.
int last_row_of(const std::vector<std::string>& rows, const std::string& text)
{
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows[static_cast<std::size_t>(i)] == text)
            return i;
    return -1;
}

const std::string again_first_row = "THAT'S THE END OF MIRQUON!";
const std::string again_second_row = "           DO YOU WANT TO TRY AGAIN?";

TEST(RunCycle, ARunLeftAtTheFirstQuestionStillReachesTheTryAgainPrompt)
{
    pc::MemoryHost host;
    Player player(host);
    player.then("3\r").then("1\r").then("x").then("y\r").then("n\r").then("k");
    EXPECT_EQ(player.play(), pc::Ending::normal);
    // At the try-again prompt, right below the leave reply: no score report.
    const auto& at_again = player.screen(4);
    const int leave = last_row_of(at_again, "DO YOU WANT TO LEAVE THE PROGRAM Y/N? y");
    ASSERT_GE(leave, 0);
    EXPECT_EQ(at_again[static_cast<std::size_t>(leave) + 1], "");
    EXPECT_EQ(at_again[static_cast<std::size_t>(leave) + 2], "");
    EXPECT_EQ(at_again[static_cast<std::size_t>(leave) + 3], again_first_row);
    EXPECT_EQ(at_again[static_cast<std::size_t>(leave) + 4], again_second_row);
    EXPECT_EQ(host.video().cursor_column(), 1);
}

TEST(RunCycle, YesStartsSetUpBelowTheReplyWithFreshCounters)
{
    pc::MemoryHost host;
    Player player(host);
    player.then("3\r").then("5\r").then("a").then("b").then("c").then("y\r");
    player.then("3\r").then("5\r").then("a").then("b").then("c").then("n\r").then("k");
    EXPECT_EQ(player.play(), pc::Ending::normal);
    // Waits: 0 count, 1 start, 2-4 answers, 5 try again, 6 count, 7 start, 8-10 answers, 11 try again.
    const auto& at_count = player.screen(6);
    const int reply = last_row_of(at_count, again_second_row + " y");
    ASSERT_GE(reply, 0);
    EXPECT_EQ(at_count[static_cast<std::size_t>(reply) + 1], "");
    EXPECT_EQ(at_count[static_cast<std::size_t>(reply) + 2], "HOW MANY QUESTIONS SHALL I DO?");
    // The same start asks the same questions and scores them the same.
    for (std::size_t i : {2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(i);
        const auto& first = player.screen(i);
        const auto& second = player.screen(i + 6);
        const long tail = i == 5 ? 20 : 12;
        EXPECT_EQ(std::vector<std::string>(first.end() - tail, first.end()),
                  std::vector<std::string>(second.end() - tail, second.end()));
    }
}

TEST(RunCycle, RepliesOtherThanYesReachTheFarewell)
{
    const auto farewell = testing::golden_screen("farewell");
    for (const char* reply : {"N\r", "\r", "X\r", "no\r", "  n\r"}) {
        SCOPED_TRACE(reply);
        pc::MemoryHost host;
        Player player(host);
        player.then("3\r").then("300\r").then(reply).then("k");
        EXPECT_EQ(player.play(), pc::Ending::normal);
        ASSERT_EQ(player.screens().size(), 4u);
        EXPECT_EQ(player.screen(3), farewell);
        // Started in the colour mode: the exit blanks the screen, cursor top left.
        EXPECT_EQ(host.rows(), std::vector<std::string>(25, ""));
        EXPECT_EQ(host.video().cursor_row(), 1);
        EXPECT_EQ(host.video().mode(), 3);
    }
}

TEST(RunCycle, RepliesStartingWithYStartAnotherRun)
{
    for (const char* reply : {"Y\r", "y\r", "YES\r", "yes\r", "Yn\r", "  Y\r"}) {
        SCOPED_TRACE(reply);
        pc::MemoryHost host;
        Player player(host);
        player.then("3\r").then("300\r").then(reply).then("3\r").then("300\r").then("n\r").then("k");
        EXPECT_EQ(player.play(), pc::Ending::normal);
        EXPECT_EQ(player.screens().size(), 7u);
    }
}

TEST(RunCycle, FarewellWaitSleepsUntilAKeyOrABreak)
{
    pc::MemoryHost host;
    Player player(host);
    player.then("3\r").then("300\r").then("n\r");
    player.m_more = [](pc::MemoryHost& h) { h.break_at(h.now() + std::chrono::seconds(5)); };
    EXPECT_EQ(player.play(), pc::Ending::normal);
    EXPECT_EQ(host.now(), std::chrono::seconds(5));
    // One wait for the key, no spinning.
    EXPECT_EQ(player.screens().size(), 4u);
}

TEST(RunCycle, TenThousandRunsGrowNeitherMemoryNorCallDepth)
{
    // Runs 100 to 999 set the ceiling. The host's key queue may keep a spare
    // block (libc++'s deque takes its second one after about 250 runs of
    // typing), but a leak passes any ceiling in the 9000 runs after.
    pc::MemoryHost host;
    int runs = 0;
    long ceiling = 0;
    long most_later = 0;
    std::uintptr_t depth_at_run_100 = 0;
    bool same_depth = true;
    int step = 0;
    host.on_wait = [&](pc::MemoryHost& h) {
        static const char* const replies[] = {"3\r", "1\r", "x", "y\r", "y\r"};
        if (step == 4) {
            ++runs;
            int marker = 0;
            const auto depth = reinterpret_cast<std::uintptr_t>(&marker);
            const long blocks = g_live_blocks.load();
            if (runs == 100)
                depth_at_run_100 = depth;
            if (runs >= 100 && runs < 1000)
                ceiling = std::max(ceiling, blocks);
            if (runs >= 1000)
                most_later = std::max(most_later, blocks);
            if (runs > 100 && depth != depth_at_run_100)
                same_depth = false;
            if (runs == 10000) {
                h.type("n\r");
                step = 5;
                return;
            }
        }
        if (step == 5) {
            h.type("k");
            return;
        }
        h.type(replies[step]);
        step = (step + 1) % 5;
    };
    try {
        run_program(host);
    } catch (const pc::ProgramEnded& end) {
        EXPECT_EQ(end.ending, pc::Ending::normal);
    }
    EXPECT_EQ(runs, 10000);
    EXPECT_LE(most_later, ceiling) << "live blocks: at most " << ceiling << " in runs 100 to 999";
    EXPECT_TRUE(same_depth);
}

TEST(RunCycle, AFullGameOfAllQuestions)
{
    pc::MemoryHost host;
    int waits = 0;
    int answers = 0;
    std::vector<std::string> at_again;
    host.on_wait = [&](pc::MemoryHost& h) {
        ++waits;
        if (waits == 1)
            h.type("210\r");
        else if (waits == 2)
            h.type("1\r");
        else if (answers < 210)
            h.type(std::string(1, "abc"[answers++ % 3]));
        else if (at_again.empty()) {
            at_again = h.rows();
            h.type("n\r");
        } else {
            h.type("k");
        }
    };
    try {
        run_program(host);
    } catch (const pc::ProgramEnded& end) {
        EXPECT_EQ(end.ending, pc::Ending::normal);
    }
    EXPECT_EQ(answers, 210);
    const auto tally = std::find_if(at_again.begin(), at_again.end(), [](const std::string& r) {
        return r.starts_with("YOU HAVE") && r.ends_with("RIGHT OUT OF  210 QUESTIONS.");
    });
    EXPECT_TRUE(tally != at_again.end());
    const auto score = std::find_if(at_again.begin(), at_again.end(), [](const std::string& r) {
        return r.starts_with("THAT'S ") && r.ends_with(" PERCENT.");
    });
    EXPECT_TRUE(score != at_again.end());
}

}  // namespace
}  // namespace mirquon
