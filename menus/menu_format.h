// Language texts used as printf formats for menu texts: the one "%s" takes a name, and any other
// "%" stays as it is, so a translated text can never read arguments that are not there.
#pragma once

#include <string>

// Appends the format with its first "%s" replaced by the name (through menu_append_name); every
// other "%" is copied literally. A null format appends nothing.
void menu_append_format(std::string& text, const char* format, const char* name);
