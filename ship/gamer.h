// The player record, reached through `gamer`.
#pragma once

#include <cstdint>

// TODO(stand-in): only the members the top loop uses; the capital-ship subsystem builds the record.
class GAMER_CLASS {
public:
    // 0 when the current profile was loaded; non-zero when there is no usable profile.
    int loadCurrentProfile();
    void unloadGameData();
    void newGame(int scenario);

    int status = 0;
    int gameMode = 0;  // 2: instant action
    int instantAction = 0;
    char assetModel[32] = {};
};

inline constexpr int game_mode_instant_action = 2;

extern GAMER_CLASS* gamer;
