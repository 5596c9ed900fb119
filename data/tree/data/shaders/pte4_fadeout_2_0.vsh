// Geometry seen through the water: "waterMatrix" places it, its texture is drawn as it is.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant waterMatrix 4 4
@constant waterMatrixInv 8 4
in vec3 a_position;
in vec2 a_texcoord0;
out vec2 o_uv;
void main()
{
    gl_Position = vec4(a_position, 1.0) * mat4(vc[0], vc[1], vc[2], vc[3]);
    o_uv = a_texcoord0;
}

@pixel ps_main
in vec2 o_uv;
uniform sampler2D s0;
void main()
{
    o_color = texture(s0, o_uv);
}
