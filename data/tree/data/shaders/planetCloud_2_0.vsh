// A planet's cloud layer: white clouds where the cloud map is bright, lit by the scene light.
// The layer's turn is in the matrices; "cloudTime" drifts the clouds slowly across the map.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
@constant cloudTime 12 1
in vec3 a_position;
in vec3 a_normal;
in vec2 a_texcoord0;
out vec3 c_normal;
out vec2 c_uv;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * mat4(vc[0], vc[1], vc[2], vc[3]);
    c_normal = (vec4(a_normal, 0.0) * mat4(vc[8], vc[9], vc[10], vc[11])).xyz;
    c_uv = a_texcoord0 + vec2(vc[12].x * 0.1, 0.0);
}

@pixel ps_main
@constant dlightPos 0 1
@constant dlightColor 1 1
@constant ambient 2 1
in vec3 c_normal;
in vec2 c_uv;
uniform sampler2D s0;
void main()
{
    float cloud = texture(s0, c_uv).r;
    float lit = max(dot(normalize(c_normal), normalize(pc[0].xyz)), 0.0);
    o_color = vec4(pc[2].rgb + pc[1].rgb * lit, cloud);
}
