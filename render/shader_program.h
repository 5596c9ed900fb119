// A shader program: an effect file, or a vertex shader with an optional pixel shader taken from
// the entry points of one source file, each with its constant table. It keeps the names it was
// built from, so that it can drop its device objects before a device reset and build them again
// from the same file afterwards; it is a device listener of the renderer for its whole life.
#pragma once

#include <memory>
#include <string>

#include "platform/gpu/constant_table.h"
#include "platform/gpu/device.h"
#include "platform/gpu/effect.h"

class ShaderProgram
{
public:
    // The vertex/pixel form. The label only names the program to its owner and is not kept;
    // without `hasPixelShader` the pixel entry and profile are never read.
    ShaderProgram(std::string label, std::string fileName, std::string vertexEntry, std::string vertexProfile,
        bool hasPixelShader, std::string pixelEntry, std::string pixelProfile);
    // The effect form.
    explicit ShaderProgram(std::string fileName);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Builds the device objects from the file, found by bare name. A missing file is one line in
    // the engine log and leaves the program without objects; a build failure ends the process.
    void create();
    // Drops every device object but the vertex declaration, which outlives resets.
    void release();
    platform::gpu::Result createVertexDeclaration(const platform::gpu::VertexElement* elements);
    // Sets the declaration, then the shaders. An effect's pass 0 begins it and gives its pass
    // count; a later pass ends the one before and gives -1. Without an effect: 0.
    int apply(int pass);
    // Ends an effect; clears the pixel shader a vertex/pixel program set (its vertex shader stays).
    void end();
    // Only an effect has techniques.
    void setTechnique(const char* name);

    platform::gpu::Effect* effect() const { return effect_.get(); }
    // Null when the program has no such shader.
    const platform::gpu::ConstantTable* vertexConstants() const { return vertexConstants_.get(); }
    const platform::gpu::ConstantTable* pixelConstants() const { return pixelConstants_.get(); }
    platform::gpu::VertexShader* vertexShader() const { return vertexShader_; }
    platform::gpu::PixelShader* pixelShader() const { return pixelShader_; }
    platform::gpu::VertexDeclaration* vertexDeclaration() const { return vertexDeclaration_; }
    const std::string& fileName() const { return fileName_; }
    bool isEffect() const { return isEffect_; }

private:
    void registerWithRenderer();
    void createEffect(const char* text, size_t length);
    void createShaders(const char* text, size_t length);
    // The entry's body and constants; a missing or malformed entry is a failed compilation.
    static std::unique_ptr<platform::gpu::ConstantTable> compileEntry(const char* text, size_t length,
        platform::gpu::ShaderStage stage, const std::string& entry, std::string* body);

    platform::gpu::VertexShader* vertexShader_ = nullptr;
    platform::gpu::PixelShader* pixelShader_ = nullptr;
    platform::gpu::VertexDeclaration* vertexDeclaration_ = nullptr;
    std::unique_ptr<platform::gpu::ConstantTable> vertexConstants_;
    std::unique_ptr<platform::gpu::ConstantTable> pixelConstants_;
    std::unique_ptr<platform::gpu::Effect> effect_;
    std::string fileName_;
    std::string vertexEntry_;
    std::string vertexProfile_;
    std::string pixelEntry_;
    std::string pixelProfile_;
    bool hasPixelShader_ = false;
    bool isEffect_ = true;
    platform::gpu::Device* device_ = nullptr;
};
