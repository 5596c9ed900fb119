// The fine grid without the sun: the ground texture under its detail map in the vertex colour.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant vA 12 1
@constant alphaContrib 17 1
in vec3 a_position;
in vec4 a_color0;
in vec2 a_texcoord0;
in vec2 a_texcoord1;
out vec4 f_colour;
out vec2 f_ground;
out vec2 f_detail;
void main()
{
    gl_Position = vec4(a_position, 1.0) * mat4(vc[0], vc[1], vc[2], vc[3]);
    f_colour = vec4(a_color0.rgb, a_color0.a * vc[17].x);
    f_ground = a_texcoord0;
    f_detail = a_texcoord1;
}

@pixel ps_main
in vec4 f_colour;
in vec2 f_ground;
in vec2 f_detail;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    vec4 ground = texture(s0, f_ground);
    o_color = vec4(ground.rgb * texture(s1, f_detail).r * 2.0 * f_colour.rgb, ground.a * f_colour.a);
}
