/*
 * Ties a ribbon tree to the particle system's start, clear and draw.
 */
#include "effects/ribbon_system.h"

#include "render/gfx.h"

dvRibbonSystem::dvRibbonSystem(const dvVector& emitterOffset, int blend, const char* texture_, int effectType)
    : dvParticleSystem(0, emitterOffset, blend, texture_, effectType)
{
}

dvRibbonSystem::~dvRibbonSystem()
{
    // Qualified because a destructor cannot dispatch to a derived override.
    dvRibbonSystem::clear();
}

int dvRibbonSystem::init()
{
    dvParticleSystem::init();
    particles.clear();
    sprites.clear();
    return 0;
}

int dvRibbonSystem::clear()
{
    // The tree is emptied first, which also releases both its buffers.
    bolt.clear();
    return dvParticleSystem::clear();
}

void dvRibbonSystem::drawRibbons()
{
    renderer->applyRenderStates();
    renderer->pushWorld();
    renderer->setWorldMatrix(transform);
    bolt.draw();
    renderer->popWorld();
}
