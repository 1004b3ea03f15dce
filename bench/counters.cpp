// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "counters.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "bench/settings.h"
#include "failure.h"
#include "harness/child_process.h"
#include "harness/temporary_file.h"
#include "instruction_counter.h"

namespace {

// ---- The kernel's hardware counter, opened between fork and exec.

class KernelCountedProcess : public CountedProcess {
public:
    // The callback receives the child's pid and opens the counter on it before exec, because the
    // counter is set to start at that exec.
    explicit KernelCountedProcess(const Launch &launch)
        : child_(launch.path, argumentVector(launch), launch.environment,
                 [this](pid_t pid) { counter_ = std::make_unique<InstructionCounter>(pid); }) {
        // A null counter_ means the callback never stored one; a counter that is not open carries
        // the kernel's refusal in error(). Throwing here still destroys child_ and counter_, since
        // both members are complete by now.
        if (counter_ == nullptr || !counter_->isOpen()) {
            fail("cannot count " + launch.name + "'s instructions: " +
                 (counter_ != nullptr ? counter_->error() : "it did not start"));
        }
    }

    ChildProcess &process() override { return child_; }
    // A double holds whole numbers exactly up to 2^53, about 9 × 10^15, so counts below that lose
    // nothing.
    double instructions() override { return static_cast<double>(counter_->read()); }
    std::string standardError() const override { return child_.standardError(); }

private:
    // argv[0] is the launch name, not the path of the executable, so the program sees the name it
    // is meant to be started by.
    static std::vector<std::string> argumentVector(const Launch &launch) {
        std::vector<std::string> args = {launch.name};
        args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
        return args;
    }

    // Must stay declared before child_. Members are initialised in order of declaration, so this
    // pointer is already set to null when the callback assigns it; declared later, its own
    // initialisation would overwrite the counter just stored.
    std::unique_ptr<InstructionCounter> counter_; // set by child_'s constructor
    ChildProcess child_;
};

class KernelCounter : public Counter {
public:
    std::string name() const override { return "kernel"; }
    std::string detail() const override {
        return "the kernel's hardware counter (perf_event_open, PERF_COUNT_HW_INSTRUCTIONS): "
               "user-space instructions retired by the process and every thread it starts";
    }
    const CountingPlan &plan() const override { return kernelPlan; }
    std::string whyNoThreadedCounts() const override { return ""; }
    std::unique_ptr<CountedProcess> start(const Launch &launch) const override {
        return std::make_unique<KernelCountedProcess>(launch);
    }
};

// ---- cachegrind.

// The first executable file named `name` on PATH; empty if there is none.
std::string onPath(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder;
        candidate += '/';
        candidate += name;
        // Empty entries are skipped, so a PATH of "/a::/b" is searched in /a and /b only, not in
        // the current directory.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

// Runs the program under valgrind, which writes the count to one temporary file and its messages
// to another. Each process has its own pair, so runs do not mix their reports.
class CachegrindProcess : public CountedProcess {
public:
    CachegrindProcess(const std::string &valgrind, const Launch &launch, const std::string &named,
                      const std::string &searchPath)
        : child_(valgrind, commandLine(launch, named),
                 withSearchPath(launch.environment, searchPath)) {}

    ChildProcess &process() override { return child_; }
    // cachegrind writes its report when the program ends, so asking earlier finds no summary line
    // and fails with the log. From "summary: 1234567" the nine characters of the prefix are cut
    // and 1234567 is returned.
    double instructions() override {
        std::ifstream report(out_.path());
        std::string line;
        while (std::getline(report, line)) {
            if (line.rfind("summary: ", 0) == 0) {
                return std::stod(line.substr(9));
            }
        }
        fail("cachegrind wrote no count; its log:\n" + log_.contents());
    }
    std::string standardError() const override {
        return child_.standardError() + "\ncachegrind's log:\n" + log_.contents();
    }

private:
    // valgrind runs the program by the name it is given, looked up on PATH,
    // and hands it that name as argv[0]; so `named`, a link named launch.name,
    // is found on `searchPath`.
    std::vector<std::string> commandLine(const Launch &launch, const std::string &named) const {
        std::vector<std::string> args = {"valgrind",
                                         "--tool=cachegrind",
                                         "--cache-sim=no",
                                         "--cachegrind-out-file=" + out_.path(),
                                         "--log-file=" + log_.path(),
                                         named};
        args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
        return args;
    }
    // The environment is taken by value, so the launch's own list is not changed. The link's
    // folder goes in front, so that the name is found there before a program of the same name
    // elsewhere on PATH.
    static std::vector<std::string> withSearchPath(std::vector<std::string> environment,
                                                   const std::string &searchPath) {
        const char *path = std::getenv("PATH");
        environment.push_back("PATH=" + searchPath + ":" + (path != nullptr ? path : ""));
        return environment;
    }

    // Both files must be declared before child_: commandLine() reads their paths while child_ is
    // being initialised.
    TemporaryFile out_{"cachegrind-out"};
    TemporaryFile log_{"cachegrind-log"};
    ChildProcess child_;
};

class Cachegrind : public Counter {
public:
    Cachegrind(std::string valgrind, std::string version)
        : valgrind_(std::move(valgrind)), version_(std::move(version)) {}

    std::string name() const override { return "cachegrind"; }
    std::string detail() const override {
        return version_ + " --tool=cachegrind --cache-sim=no: every instruction the program's "
                          "threads run on valgrind's simulated CPU";
    }
    const CountingPlan &plan() const override { return cachegrindPlan; }
    std::string whyNoThreadedCounts() const override {
        return "valgrind runs a program's threads one at a time on a CPU of its own, so it "
               "cannot count llvmpipe's threads as they run";
    }
    std::unique_ptr<CountedProcess> start(const Launch &launch) const override {
        return std::make_unique<CachegrindProcess>(valgrind_, launch, launch.name,
                                                   folderNaming(launch));
    }

private:
    // A folder of its own for each program, holding a link to it by the name
    // it is started by. The folders' names are all as long, so every program
    // sees as long a PATH.
    std::string folderNaming(const Launch &launch) const {
        // The lock covers the search, the numbering and the creation together. Otherwise two
        // callers with a new program could both take the same number, and the second mkdir would
        // fail.
        const std::lock_guard<std::mutex> lock(mutex_);
        // The line break keeps path and name apart, so that "a" with "bc" and "ab" with "c" do not
        // share a key.
        const std::string key = launch.path + '\n' + launch.name;
        auto found = folders_.find(key);
        if (found == folders_.end()) {
            char index[16];
            // The number of folders made so far is the next index: "/000" for the first, "/011"
            // for the twelfth. Names keep the same length up to "/999".
            std::snprintf(index, sizeof index, "/%03zu", folders_.size());
            const std::string folder = names_.path() + index;
            if (mkdir(folder.c_str(), 0700) != 0 ||
                symlink(launch.path.c_str(), (folder + "/" + launch.name).c_str()) != 0) {
                fail("cannot name " + launch.path + " " + launch.name + " in " + folder);
            }
            // Stored only once the folder and its link both exist, so a failed attempt is never
            // handed out later.
            found = folders_.emplace(key, folder).first;
        }
        return found->second;
    }

    std::string valgrind_;
    std::string version_;
    TemporaryDirectory names_{"bench-names"};
    // mutable, like the map below, because start() is const but adds a folder the first time it
    // meets a program.
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::string> folders_;
};

// cachegrind, named with valgrind's version ("valgrind-3.19.0") in its
// detail; or none, with why valgrind does not run in `whyNot`.
std::unique_ptr<Counter> openCachegrind(std::string &whyNot) {
    const std::string valgrind = onPath("valgrind");
    if (valgrind.empty()) {
        whyNot = "cachegrind: valgrind is not installed (apt-get install valgrind)";
        return nullptr;
    }
    ChildProcess version(valgrind, {"valgrind", "--version"});
    const auto status = version.waitForExit(std::chrono::seconds(30));
    std::string text = version.standardOutput();
    // The status is tested for a value before it is read. The text must also begin with
    // "valgrind-", as it goes into the counter's detail as the version.
    if (!status || *status != 0 || text.rfind("valgrind-", 0) != 0) {
        whyNot =
            "cachegrind: " + valgrind + " --version did not answer: " + version.standardError();
        return nullptr;
    }
    // Drops the line end: in "valgrind-3.19.0\n" the last other character is at 14, so everything
    // from 15 on is erased. The check above ensures there is such a character.
    text.erase(text.find_last_not_of(" \n") + 1);
    return std::make_unique<Cachegrind>(valgrind, text);
}

} // namespace

// passedOver ends up empty with the kernel's counter, with one reason with cachegrind, and with
// two, the kernel's first, when counter is null.
CounterChoice chooseCounter() {
    CounterChoice choice;
    // Opened on this process only to learn whether the kernel allows it; its count is not read,
    // and it closes on return.
    const InstructionCounter probe(0);
    if (probe.isOpen()) {
        choice.counter = std::make_unique<KernelCounter>();
        return choice;
    }
    choice.passedOver.push_back("the kernel's counter: " + probe.error());
    std::string whyNot;
    choice.counter = openCachegrind(whyNot);
    if (choice.counter == nullptr) {
        choice.passedOver.push_back(whyNot);
    }
    return choice;
}
