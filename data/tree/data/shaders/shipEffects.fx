// Ships that cloak or jump: "Cloak" fades the hull out through a shimmer, "HJump" washes it into
// the blue of the jump. "time" runs from 0 to 1; "outerRadius" is half the hull's largest side.
@parameter view_proj_matrix 0 matrix vertex
@parameter blendParams 4
@parameter outerRadius 5 float
@parameter time_A 6 float
@parameter time 7 float
@parameter time_B 8 float
@parameter direction 9 bool

@technique Cloak
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec2 t_uv;
out float t_edge;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    gl_Position = vec4(a_position.xyz, 1.0) * M(0);
    t_uv = a_texcoord0.xy;
    t_edge = length(a_position.xyz) / max(vc[5].x, 0.001);
}
@pixel
in vec2 t_uv;
in float t_edge;
uniform sampler2D s0;
void main()
{
    float shimmer = 0.5 + 0.5 * sin(t_edge * 20.0 + pc[7].x * 30.0);
    vec4 c = texture(s0, t_uv);
    o_color = vec4(mix(c.rgb, vec3(0.6, 0.8, 1.0) * shimmer, pc[7].x), c.a * (1.0 - pc[7].x));
}

@technique HJump
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec2 t_uv;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    gl_Position = vec4(a_position.xyz, 1.0) * M(0);
    t_uv = a_texcoord0.xy;
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main()
{
    vec4 c = texture(s0, t_uv);
    o_color = vec4(mix(c.rgb, vec3(0.4, 0.6, 1.0), pc[7].x), c.a);
}
