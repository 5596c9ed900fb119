// Position only: places the vertex and hands the texture coordinates to the fixed-function
// pixel stage, which draws the texture as it is (white diffuse). The fog value is the eye depth
// that table fog counts with a perspective projection; vertex fog reads it as no fog.

@vertex vs_main
@constant view_proj_matrix 0 4
in vec3 a_position;
in vec2 a_texcoord0;
out vec4 v_diffuse;
out vec4 v_specular;
out vec4 v_tex[8];
out float v_fog;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * mat4(vc[0], vc[1], vc[2], vc[3]);
    v_diffuse = vec4(1.0);
    v_specular = vec4(0.0);
    for (int i = 0; i < 8; ++i)
        v_tex[i] = vec4(a_texcoord0, 0.0, 1.0);
    v_fog = gl_Position.w;
}
