/*
 * Builds a menu text by copying the format piece by piece around its one name, so no printf call
 * ever sees it.
 */
#include "menus/menu_format.h"

#include <string_view>

#include "menus/popup_menu.h"

void menu_append_format(std::string& text, const char* format, const char* name)
{
    if (format == nullptr)
        return;
    const std::string_view whole(format);
    const std::size_t at = whole.find("%s");
    if (at == std::string_view::npos) {
        text += whole;
        return;
    }
    text += whole.substr(0, at);
    menu_append_name(text, name);
    // Skips the two characters of "%s" itself.
    text += whole.substr(at + 2);
}
