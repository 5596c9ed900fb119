// The program's entry: the static set-up, then the entry function with the command line.
#include <string>

#include "shell/entry.h"
#include "shell/static_setup.h"

int main(int argc, char** argv)
{
    static_setup();
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    return WinMain(command_line.c_str(), 1);
}
