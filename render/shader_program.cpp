#include "render/shader_program.h"

// TODO(stand-in): nothing to build or release yet.
void ShaderProgram::create()
{
}

void ShaderProgram::release()
{
}
