/*
 * Runs the Quillet binary as a child process with its standard output and error sent into two
 * pipes, which the parent drains until both close or no data arrives for 30 seconds. It then waits
 * for the child and reports the exit status. The caller's environment entries come first, with the
 * inherited ones appended after them. A failed pipe or spawn gives a ProgramRun with empty streams
 * and status -1.
 */
#include "ProgramRun.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace QuilletTest {

ProgramRun runQuillet(
    const std::vector<std::string>& arguments, std::vector<std::string> environment)
{
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> argumentTexts { QUILLET_BINARY };
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    // Inherited variables go after the caller's extra entries, so the caller's entries come first
    // in envp.
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned
        = posix_spawn(&child, QUILLET_BINARY, &actions, nullptr, argv.data(), envp.data());
    // The parent then closes its write ends. Once the child exits no writer is left, so read()
    // returns 0 and each stream can count as closed; otherwise the loop below would only end on
    // the timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProgramRun run;
    if (spawned != 0)
        return run;
    pollfd entries[2] = { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } };
    int open = 2;
    char buffer[4096];
    // A poll timeout or error ends the loop even while a stream is still open. A hang-up also sets
    // revents, so a closed pipe reaches read() and gets 0 there.
    while (open > 0 && ::poll(entries, 2, 30000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (entries[i].fd < 0 || !entries[i].revents)
                continue;
            const auto got = ::read(entries[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(entries[i].fd);
                entries[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal reports -1, the same as one that never ran.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace QuilletTest
