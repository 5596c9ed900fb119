/*
 * Formats into one shared buffer, so each call replaces the text before it.
 */
#include "objects/status_text.h"

#include <cstdarg>
#include <cstdio>

char status_text[status_text_capacity] = {};

void status_text_format(const char* format, ...)
{
    va_list values;
    va_start(values, format);
    std::vsnprintf(status_text, status_text_capacity, format, values);
    va_end(values);
}
