// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The suite's main: GoogleTest's, plus a guard that fails a test whose process
// ends while it runs. Code under test that calls exit() (a key that quits)
// would otherwise end the test binary with whatever status it chose, and a
// status of 0 would read as a pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string runningTest; // "Suite.Name" while a test runs, else empty

class RunningTestTracker : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &test) override {
        runningTest = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const ::testing::TestInfo & /*test*/) override { runningTest.clear(); }
};

void failIfATestIsRunning() {
    if (!runningTest.empty()) {
        std::fprintf(stderr, "\nthe test process ended during %s\n", runningTest.c_str());
        std::fflush(stderr);
        _exit(EXIT_FAILURE);
    }
}

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the binary for their child rather than fork it, so
    // the child starts as a fresh process (with the program's state at load)
    // and without the guard below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A death test's child is meant to end mid-test; its status is the test's.
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTestTracker);
        std::atexit(failIfATestIsRunning);
        // Windows' own C library (msvcrt), which mingw-w64 builds on, and
        // emscripten's have no quick_exit, and so nothing that would end the
        // process through it.
#if (!defined(__MINGW32__) || defined(_UCRT)) && !defined(__EMSCRIPTEN__)
        std::at_quick_exit(failIfATestIsRunning);
#endif
    }
    return RUN_ALL_TESTS();
}
