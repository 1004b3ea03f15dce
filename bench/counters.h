// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Exact instruction counts of a whole process, from exec to its end, by one of
// two counters: the kernel's hardware counter where the machine has one, and
// cachegrind, which counts every instruction its simulated CPU runs, where it
// has not. Their counts differ (valgrind's CPU reports other features, so
// llvmpipe builds other code), so a count is only ever set beside counts from
// the same counter.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ChildProcess;
struct CountingPlan;

// A program to start counted.
struct Launch {
    std::string path;                     // the executable
    std::string name;                     // the name it is started by, its argv[0]
    std::vector<std::string> arguments;   // after the name
    std::vector<std::string> environment; // "NAME=value" entries added, DISPLAY among them
};

class CountedProcess {
public:
    virtual ~CountedProcess() = default;
    virtual ChildProcess &process() = 0;
    // The instructions it ran from exec to its end; ask once it has ended.
    virtual double instructions() = 0;
    // What it, and the counter around it, wrote on standard error.
    virtual std::string standardError() const = 0;
};

class Counter {
public:
    virtual ~Counter() = default;
    // "kernel" or "cachegrind": named beside every figure it makes.
    virtual std::string name() const = 0;
    // What exactly it counts, for the record.
    virtual std::string detail() const = 0;
    virtual const CountingPlan &plan() const = 0;
    // Why it gives no count of a program drawing with llvmpipe's own threads;
    // empty where it does.
    virtual std::string whyNoThreadedCounts() const = 0;
    // Starts the program with this counter on it from its exec.
    virtual std::unique_ptr<CountedProcess> start(const Launch &launch) const = 0;
};

struct CounterChoice {
    std::unique_ptr<Counter> counter;    // none when neither can be had
    std::vector<std::string> passedOver; // why each counter not chosen cannot count here
};

// The kernel's counter if it opens, otherwise cachegrind if valgrind runs.
CounterChoice chooseCounter();
