/*
 * Starts a program with posix_spawn, giving it an argument array, a working directory and a
 * process group, and reports only whether the start succeeded.
 */
#include "platform/window/process.h"

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>  // environ

namespace platform {

bool start_process(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& working_dir)
{
    // The entries point into the caller's strings, which outlive the call. Two extra places hold
    // the program as argument zero and the closing null that marks the end.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
    // Its own process group, so the game's terminal signals do not reach it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered after the child's own process id.
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = 0;
    // posix_spawn returns the error number itself, and takes the program as a path without
    // searching PATH.
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
}

}  // namespace platform
