// The terrain's shader programs, the two screen-size targets of the blend and the flags the
// planet scene sets around its capture and reflection draws. One instance, never destroyed.
#pragma once

#include <cstdint>

class ShaderProgram;

class TerrainShaderSet
{
public:
    static TerrainShaderSet* instance();

    // Once: the programs, the refraction texture, the blend targets and effect. Nothing without
    // the Direct3D renderer.
    void pte4CreateShaders();
    // Each chooses its program, makes it `current` and sets its constants; x scales "vA".
    void pte4SetupTerrainShader(float x);
    void pte4SetupFadeTerrainShader(float x);
    void pte4SetupGpmeshShader(float x);
    void pte4SetupCausticsShader(float x);
    // The blend targets mixed over the frame by their alpha.
    void pte4DrawTerrainBlend();
    ShaderProgram* currentProgram() const { return current; }
    void setUseBump(bool on) { use_bump = on && fade_bump != nullptr ? 1 : 0; }
    void setWeatherFactor(float factor) { weather_factor[0] = factor; }
    void setCloudQuality(int quality) { cloud_quality = quality; }
    void setWaterQuality(int quality) { water_quality = quality; }

    ShaderProgram* fade_terrain = nullptr;
    ShaderProgram* fade = nullptr;
    ShaderProgram* fade_unlit = nullptr;
    ShaderProgram* fade_caustics = nullptr;
    ShaderProgram* gpmesh = nullptr;
    int refract_texture = -1;
    uint8_t use_bump = 0;
    uint8_t unlit = 0;
    float weather_factor[2] = {0.0f, 1.0f};  // no pass reads them
    uint8_t created = 0;
    uint8_t reflecting = 0;
    int water_quality = 1;
    int cloud_quality = 1;
    ShaderProgram* current = nullptr;
    int blend_target_a = -1;
    int blend_target_b = -1;
    ShaderProgram* blend_effect = nullptr;
    uint8_t capturing = 0;
    ShaderProgram* fadeout = nullptr;
    ShaderProgram* fade_bump = nullptr;

private:
    TerrainShaderSet() = default;
    uint32_t caustics_start = 0;  // the first caustics set-up, in multimedia-timer milliseconds
    bool caustics_started = false;
};

// The terrain passes: 0 sea floor, 1 base grounds, 2 transition layers, 3 the fine grid.
void pte4DrawTerrainPass(int pass);
