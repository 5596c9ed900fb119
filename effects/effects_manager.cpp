#include "effects/effects_manager.h"

#include "effects/contrails.h"
#include "objects/recorded_calls.h"

EffectsManager effects_manager;

EffectsManager::~EffectsManager()
{
    while (effects != nullptr) {
        dvFastEffect* const next = effects->next_effect;
        delete effects;
        effects = next;
    }
}

void EffectsManager::addEffect(dvFastEffect* effect)
{
    dvFastEffect** link = &effects;
    while (*link != nullptr) {
        dvFastEffect* const current = *link;
        if (current->finished) {
            *link = current->next_effect;
            delete current;
        } else {
            link = &current->next_effect;
        }
    }
    effect->next_effect = effects;
    effects = effect;
}

void EffectsManager::destroyEffect(dvFastEffect* effect)
{
    for (dvFastEffect** link = &effects; *link != nullptr; link = &(*link)->next_effect) {
        if (*link == effect) {
            *link = effect->next_effect;
            break;
        }
    }
    delete effect;
}

int EffectsManager::effectCount() const
{
    int count = 0;
    for (const dvFastEffect* effect = effects; effect != nullptr; effect = effect->next_effect) {
        if (!effect->finished)
            ++count;
    }
    return count;
}

// TODO(stand-in): the star-streak effect is not built yet; nothing is drawn.
void EffectsManager::drawStarStreaks(const dvMatrix& world)
{
    (void)world;
}

// TODO(stand-in): no effect definitions are read yet.
void load_contrail_defs()
{
}

void load_specialfx_defs()
{
}

// TODO(stand-in): full-screen passes are not built yet; the pulse is only recorded.
void EffectsManager::startDamagePulse(float strength)
{
    record_call({"damage_pulse", nullptr, nullptr, static_cast<int>(strength), nullptr, {}});
}
