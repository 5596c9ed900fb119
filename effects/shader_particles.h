// The fast particle effects of weather, grenade smoke, black holes and wormholes, transporters
// and jump gates: each only picks its numbers, texture, placement and technique.
#pragma once

#include "effects/fast_effects.h"

class dvFastWeatherFX : public dvFastParticles {
public:
    explicit dvFastWeatherFX(int count);
    void setTechnique(ShaderProgram& program) override;

protected:
    bool rain_ = false;
};

class dvFastWeatherFXRain final : public dvFastWeatherFX {
public:
    explicit dvFastWeatherFXRain(int count);
};

// Placed by its creator's transform; retires itself 40 s after 50 s of smoke.
class dvFastSmokeGrenade final : public dvFastParticles {
public:
    dvFastSmokeGrenade();
    void setTechnique(ShaderProgram& program) override;
};

class dvFastBlackHoleSpew1 final : public dvFastParticles {
public:
    dvFastBlackHoleSpew1();
    void setTechnique(ShaderProgram& program) override;
};

class dvFastBlackHoleSpew2 final : public dvFastParticles {
public:
    dvFastBlackHoleSpew2();
    void setTechnique(ShaderProgram& program) override;
};

// Retires itself 7.5 s after it is made, whether or not the transporter is switched off.
class dvFastTransporterFX final : public dvFastParticles {
public:
    explicit dvFastTransporterFX(dvModel* node);
    void setTechnique(ShaderProgram& program) override;
};

class dvFastJumpGateFX final : public dvFastParticles {
public:
    explicit dvFastJumpGateFX(dvModel* node);
    void setTechnique(ShaderProgram& program) override;
};

// Weather particles by the "WeatherQuality" setting.
int weather_particle_count(const char* quality, bool rain);
