// A planet's atmosphere glow, drawn added to the frame: the rim colour, strongest where the
// surface turns away from the viewer and on the lit side.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
in vec3 a_position;
in vec3 a_normal;
out vec3 g_normal;
out vec3 g_eye;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * mat4(vc[0], vc[1], vc[2], vc[3]);
    g_normal = (vec4(a_normal, 0.0) * mat4(vc[8], vc[9], vc[10], vc[11])).xyz;
    g_eye = (p * mat4(vc[4], vc[5], vc[6], vc[7])).xyz;
}

@pixel ps_main
@constant dlightPos 0 1
@constant dlightColor 1 1
@constant ambient 2 1
@constant rim_color 3 1
in vec3 g_normal;
in vec3 g_eye;
void main()
{
    vec3 n = normalize(g_normal);
    float rim = pow(1.0 - abs(dot(n, normalize(-g_eye))), 2.0);
    float lit = max(dot(n, normalize(pc[0].xyz)), 0.0);
    o_color = vec4(pc[3].rgb * rim * (pc[2].rgb + pc[1].rgb * lit), 1.0);
}
