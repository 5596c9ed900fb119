// Reading and writing a particle system's own settings with one list of keys: the list is a
// function of (section, settings, access) that names each key once, and the access is the
// reader or the writer below.
#pragma once

#include <string>

#include "core/dv_math.h"
#include "effects/particle_system.h"
#include "effects/sfx_params.h"

// Each value changes only when its key is in the section.
struct SfxParamReader {
    void flag(const sfxMod* section, const char* key, bool& value) const { dvSFXBase::getBool(section, key, value); }
    void number(const sfxMod* section, const char* key, float& value) const
    {
        dvSFXBase::getFloat(section, key, value);
    }
    void vector(const sfxMod* section, const char* key, dvVector& value) const
    {
        dvSFXBase::getVector(section, key, value);
    }
    template <class Integer>
    void integer(const sfxMod* section, const char* key, Integer& value) const
    {
        dvSFXBase::getInt(section, key, value);
    }
    void text(const sfxMod* section, const char* key, std::string& value) const
    {
        if (const char* const found = dvSFXBase::findParam(section, key))
            value = found;
    }
};

struct SfxParamWriter {
    void flag(sfxMod* section, const char* key, bool value) const { dvSFXBase::setBool(section, key, value); }
    void number(sfxMod* section, const char* key, float value) const { dvSFXBase::setFloat(section, key, value); }
    void vector(sfxMod* section, const char* key, const dvVector& value) const
    {
        dvSFXBase::setVector(section, key, value);
    }
    template <class Integer>
    void integer(sfxMod* section, const char* key, Integer value) const
    {
        dvSFXBase::setInt(section, key, static_cast<int>(value));
    }
    void text(sfxMod* section, const char* key, const std::string& value) const
    {
        dvSFXBase::setParam(section, key, value.c_str());
    }
};

// A subclass's load: without the section (model, type name, mod) -1 and nothing read; else the
// base's keys (which start the system again), the subclass's own keys by `readOwn` (section) and
// a fresh start.
template <class ReadOwn>
int particle_params_load(dvParticleSystem& system, const char* model, const char* mod, ReadOwn readOwn)
{
    const char* const effect = particle_type_name(system.type);
    if (dvSFXBase::findMod(model, effect, mod) == nullptr)
        return -1;
    system.clear();
    system.dvParticleSystem::loadParams(model, mod);
    readOwn(static_cast<const sfxMod*>(dvSFXBase::findMod(model, effect, mod)));
    system.init();
    return 0;
}

// A subclass's save: the base's keys into the section, made when missing, then its own by
// `writeOwn` (section).
template <class WriteOwn>
int particle_params_save(dvParticleSystem& system, const char* model, const char* mod, WriteOwn writeOwn)
{
    system.dvParticleSystem::saveParams(model, mod);
    writeOwn(dvSFXBase::findMod(model, particle_type_name(system.type), mod));
    return 0;
}
