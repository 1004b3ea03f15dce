/*
 * Runs a program as a child with its output captured in two temporary files, so that tests can
 * read what it printed while it runs or after it ends. The constructor forks and executes;
 * waitForExit polls for the end and keeps the wait status, and running and the destructor both go
 * through it. The destructor kills a child that is still running and removes the files, so output
 * must be read before then.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace {

std::string makeTempFile(const char *tag) {
    std::string path = std::string(P_tmpdir) + "/swarm-test-" + tag + "-XXXXXX";
    // mkstemp writes the final name over the X's in place, so `path` must be the writable string
    // itself.
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::exit(EXIT_FAILURE);
    }
    close(fd);
    return path;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ChildProcess::ChildProcess(const std::string &path, const std::vector<std::string> &args,
                           const std::string &display,
                           const std::vector<std::string> &extraEnvironment)
    : outPath_(makeTempFile("out")), errPath_(makeTempFile("err")) {
    std::vector<std::string> env;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        // An inherited DISPLAY is dropped, so the one added below is not a second entry.
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.push_back("DISPLAY=" + display);
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());

    std::vector<char *> argv;
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char *> envp;
    // The pointers refer into `env`, which must not change from here until execve.
    for (const std::string &entry : env) {
        envp.push_back(const_cast<char *>(entry.c_str()));
    }
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath_.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(path.c_str(), argv.data(), envp.data());
        // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        waitForExit(std::chrono::seconds(10));
    }
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        // A child can be reaped only once, so the status is kept and later calls return it without
        // waiting. A zero timeout still polls once.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return status_;
}

// The check on `pid_` also keeps the destructor from calling kill with -1 after a failed fork,
// which would signal every process it may.
bool ChildProcess::running() { return pid_ > 0 && !waitForExit(std::chrono::milliseconds(0)); }

std::string ChildProcess::standardOutput() const { return readFile(outPath_); }

std::string ChildProcess::standardError() const { return readFile(errPath_); }

// Takes the raw wait status: 256 gives "exit status 1", 9 gives "signal 9".
std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "wait status " + std::to_string(status);
}
