// Runs a program, its output discarded, and writes the peak resident memory of that program
// alone, in kilobytes, to a file; exits with the program's status. The benchmark cannot read the
// peak of the processes it starts itself: a program started from a large process is charged, in its
// peak, with that process's memory. Started small, this launcher charges the program only with its
// own.
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillet_peak_memory RESULT-FILE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[2], &actions, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return 2;
    int status = 0;
    rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return 2;
    std::FILE* result = std::fopen(argv[1], "w");
    if (!result)
        return 2;
    std::fprintf(result, "%ld\n", usage.ru_maxrss);
    if (std::fclose(result) != 0)
        return 2;
    return WEXITSTATUS(status);
}
