// Reading and writing a particle system's own settings with one list of keys: the list is a
// function of (section, settings, access) that names each key once, and the access is the
// reader or the writer below.
#pragma once

#include "core/dv_math.h"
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
};
