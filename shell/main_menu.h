// The main menu: the first screen of every game cycle.
#pragma once

// Results of the menu.
inline constexpr int menu_quit = 1;
inline constexpr int menu_profiles = 2;
inline constexpr int menu_again = 3;
inline constexpr int menu_resume = 4;
inline constexpr int menu_instant_action = 5;

int main_menu();
