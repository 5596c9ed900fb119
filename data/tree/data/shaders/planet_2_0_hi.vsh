// A planet's surface: its texture lit by the scene light over the ambient.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
in vec3 a_position;
in vec3 a_normal;
in vec2 a_texcoord0;
out vec3 p_normal;
out vec2 p_uv;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * mat4(vc[0], vc[1], vc[2], vc[3]);
    p_normal = (vec4(a_normal, 0.0) * mat4(vc[8], vc[9], vc[10], vc[11])).xyz;
    p_uv = a_texcoord0;
}

@pixel ps_main
@constant dlightPos 0 1
@constant dlightColor 1 1
@constant ambient 2 1
in vec3 p_normal;
in vec2 p_uv;
uniform sampler2D s0;
void main()
{
    vec4 base = texture(s0, p_uv);
    float lit = max(dot(normalize(p_normal), normalize(pc[0].xyz)), 0.0);
    o_color = vec4(base.rgb * (pc[2].rgb + pc[1].rgb * lit), base.a);
}
