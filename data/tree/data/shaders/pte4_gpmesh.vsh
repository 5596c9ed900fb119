// The far terrain: the window colour map times the vertex colour, faded by the vertex alpha at the
// grid's edge; where the land mask says water it is transparent, so the sea shows.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
@constant vA 12 1
@constant dlightPos 13 1
@constant ambient 15 1
in vec3 a_position;
in vec4 a_color0;
in vec2 a_texcoord0;
in vec2 a_texcoord1;
out vec4 g_colour;
out vec2 g_map;
void main()
{
    gl_Position = vec4(a_position, 1.0) * mat4(vc[0], vc[1], vc[2], vc[3]);
    g_colour = a_color0;
    g_map = a_texcoord0;
}

@pixel ps_main
@constant ambient 2 1
in vec4 g_colour;
in vec2 g_map;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    // Water cells are left to the sea drawn before the far terrain.
    float land = texture(s1, g_map).r;
    o_color = vec4(texture(s0, g_map).rgb * land * g_colour.rgb, g_colour.a * land);
}
