// The atmosphere glow fading toward the rim, for a glow seen from inside the atmosphere.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
in vec3 a_position;
in vec3 a_normal;
out vec3 f_normal;
out vec3 f_eye;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * mat4(vc[0], vc[1], vc[2], vc[3]);
    f_normal = (vec4(a_normal, 0.0) * mat4(vc[8], vc[9], vc[10], vc[11])).xyz;
    f_eye = (p * mat4(vc[4], vc[5], vc[6], vc[7])).xyz;
}

@pixel ps_main
@constant dlightPos 0 1
@constant dlightColor 1 1
@constant ambient 2 1
@constant rim_color 3 1
in vec3 f_normal;
in vec3 f_eye;
void main()
{
    float facing = abs(dot(normalize(f_normal), normalize(-f_eye)));
    float lit = max(dot(normalize(f_normal), normalize(pc[0].xyz)), 0.0);
    o_color = vec4(pc[3].rgb * (pc[2].rgb + pc[1].rgb * lit), facing);
}
