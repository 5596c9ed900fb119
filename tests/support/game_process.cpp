/*
 * Starts the game as a child process, feeds it input through a script file and waits for its exit
 * or for text in a file. A GameProcess owns its child through pid_, which is positive only while
 * there is a child left to reap; signal, wait and the destructor all depend on that. An
 * InputScript is created first, its environment() entry goes to the GameProcess constructor, and
 * later calls append lines for the running game.
 */
#include "support/game_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>

#include "support/temp_dir.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace test_support {

namespace {

// Changed names are first left out of the inherited entries and then appended, so the child does
// not see the old value beside the new one.
std::vector<std::string> child_environment(const std::vector<EnvSetting>& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool replaced = false;
        // The "=" is part of the comparison, so a change to PATH drops "PATH=/bin" but keeps
        // "PATHEXT=x".
        for (const EnvSetting& change : changes)
            replaced = replaced || std::strncmp(*entry, (change.name + "=").c_str(), change.name.size() + 1) == 0;
        if (!replaced)
            entries.emplace_back(*entry);
    }
    for (const EnvSetting& change : changes) {
        if (!change.value.empty())
            entries.push_back(change.name + "=" + change.value);
    }
    return entries;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into texts, which
// must stay alive and unchanged while the array is used.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Polling interval while waiting on the child: short, so the tests wait no longer than needed.
constexpr std::chrono::milliseconds poll_interval{10};

}  // namespace

GameProcess::GameProcess(const std::filesystem::path& executable, const std::filesystem::path& working_dir,
    const std::vector<std::string>& arguments, const std::vector<EnvSetting>& environment)
{
    std::vector<std::string> argv_texts{executable.string()};
    argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_texts = child_environment(environment);
    std::vector<char*> argv = pointers(argv_texts);
    std::vector<char*> envp = pointers(env_texts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The directory change happens in the child, so the test's own working directory stays as it
    // is.
    posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
    // posix_spawn reports failure through its return value and may leave pid_ unspecified, so it
    // is set back to -1 for started().
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess()
{
    // The guard matters: kill with -1 would signal every process the user may signal. The waitpid
    // after the kill reaps the child, so no zombie is left.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void GameProcess::signal(int signal_number) const
{
    if (pid_ > 0)
        kill(pid_, signal_number);
}

int GameProcess::wait(std::chrono::milliseconds timeout)
{
    if (pid_ <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the child is running.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    // Once reaped, the process id may be given to another process. Forgetting it keeps the
    // destructor from killing a stranger, and makes a second wait return -1.
    pid_ = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGKILL, signal 9, gives 137.
    return 128 + WTERMSIG(status);
}

InputScript::InputScript(std::filesystem::path file) : file_(std::move(file))
{
    // The temporary stream creates or empties the file and closes it at the end of the statement.
    std::ofstream(file_, std::ios::binary | std::ios::trunc);
}

EnvSetting InputScript::environment() const
{
    return {"DEEPFIELD_INPUT_SCRIPT", file_.string()};
}

void InputScript::append(const std::string& line) const
{
    // Opening the file for each line means it is flushed and closed when append returns, so the
    // game can read it at once.
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line << '\n';
}

void InputScript::key_down(int key) const
{
    append("key down " + std::to_string(key));
}

void InputScript::key_up(int key) const
{
    append("key up " + std::to_string(key));
}

void InputScript::press_key(int key) const
{
    key_down(key);
    key_up(key);
}

void InputScript::type(const std::string& text) const
{
    append("text " + text);
}

void InputScript::mouse_move(int x, int y) const
{
    append("mouse move " + std::to_string(x) + " " + std::to_string(y));
}

void InputScript::mouse_down(int x, int y) const
{
    append("mouse down left " + std::to_string(x) + " " + std::to_string(y));
}

void InputScript::mouse_up(int x, int y) const
{
    append("mouse up left " + std::to_string(x) + " " + std::to_string(y));
}

void InputScript::click(int x, int y) const
{
    mouse_move(x, y);
    mouse_down(x, y);
    mouse_up(x, y);
}

bool wait_for_text(const std::filesystem::path& file, const std::string& text, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string content;
    // The file is read before the time is checked, so text already there is found even with a zero
    // timeout.
    for (;;) {
        read_file_into(file, content);
        if (content.find(text) != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

std::filesystem::path game_executable()
{
    return DEEPFIELD_EXE;
}

std::filesystem::path demo_data_dir()
{
    return DEEPFIELD_DATA_DIR;
}

void copy_demo_files(const TempDir& data, const std::filesystem::path& folder,
    std::initializer_list<const char*> files)
{
    for (const char* file : files)
        data.write(folder / file, read_file(demo_data_dir() / folder / file));
}

}  // namespace test_support
