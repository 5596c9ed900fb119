// The sky box. "Skybox" draws each face's picture as it is: the faces are drawn with the
// renderer's own transform, so only the pixel side is the program's.

@technique Skybox
@vertex
in vec4 a_position;
in vec2 a_texcoord0;
out vec4 v_tex[8];
void main()
{
    gl_Position = a_position;
    v_tex[0] = vec4(a_texcoord0, 0.0, 1.0);
}
@pixel
in vec4 v_tex[8];
uniform sampler2D s0;
void main()
{
    o_color = vec4(texture(s0, v_tex[0].xy).rgb, 1.0);
}
