// The file name of one of a numbered series of pictures: a printf format taking one or two
// numbers.
#pragma once

#include <cstdio>
#include <string>

inline std::string numbered_name(const char* format, int a, int b = 0)
{
    char name[48];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}
