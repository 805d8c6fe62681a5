// A console bound to a fresh in-memory host, for tests of everything above pc/.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/frame.h"
#include "pc/memory_host.h"

namespace mirquon::testing {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { start_up(host); }

    pc::VideoMemory& video() { return host.video(); }
    std::string row(int r) const { return host.row(r); }
    int cursor_row() { return video().cursor_row(); }
    int cursor_column() { return video().cursor_column(); }

    // Runs body until the program ends; returns how it ended.
    template <typename Body>
    pc::Ending expect_end(Body body)
    {
        try {
            body();
        } catch (const pc::ProgramEnded& end) {
            EXPECT_EQ(end.status, 0);
            return end.ending;
        }
        ADD_FAILURE() << "the program did not end";
        return pc::Ending::normal;
    }

    // The rows from first to last, trailing blanks removed.
    std::vector<std::string> rows(int first, int last) const
    {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r)
            out.push_back(host.row(r));
        return out;
    }

    pc::MemoryHost host;
};

}  // namespace mirquon::testing
