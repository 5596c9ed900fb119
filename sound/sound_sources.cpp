#include "sound/sound_sources.h"

SoundSourceLinks sound_source_links = {
    .source = [](const dynamic*) { return SoundSource{}; },
    .listener = []() -> const dynamic* { return nullptr; },
    .listener_in_command_craft = [] { return false; },
};
