// The sea floor near the viewer: the fine grid's lit ground with moving light from the refraction
// picture (stage 3) laid over it.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
@constant vA 12 1
@constant dlightPos 13 1
@constant specularPower 16 1
@constant alphaContrib 17 1
@constant time 18 1
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color0;
in vec2 a_texcoord0;
in vec2 a_texcoord1;
out vec3 f_normal;
out vec4 f_colour;
out vec2 f_ground;
out vec2 f_detail;
out vec2 f_caustics;
void main()
{
    gl_Position = vec4(a_position, 1.0) * mat4(vc[0], vc[1], vc[2], vc[3]);
    // The grid's normals point down, in (x, height, z); the light comes in the patches' (z, x, height).
    f_normal = -a_normal.zxy;
    f_colour = vec4(a_color0.rgb, a_color0.a * vc[17].x);
    f_ground = a_texcoord0;
    f_detail = a_texcoord1;
    f_caustics = a_position.xz / 1600.0 + vec2(vc[18].x * 0.3, vc[18].x * 0.2);
}

@pixel ps_main
@constant dlightPos 0 1
@constant dlightColor 1 1
@constant ambient 2 1
@constant time 3 1
in vec3 f_normal;
in vec4 f_colour;
in vec2 f_ground;
in vec2 f_detail;
in vec2 f_caustics;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s3;
void main()
{
    vec4 ground = texture(s0, f_ground);
    float detail = texture(s1, f_detail).r * 2.0;
    float sun = max(dot(normalize(f_normal), normalize(pc[0].xyz)), 0.0);
    vec3 light = pc[2].rgb + pc[1].rgb * sun;
    vec3 caustics = texture(s3, f_caustics).rgb * pc[2].w * 0.1;
    o_color = vec4(ground.rgb * detail * f_colour.rgb * min(light + caustics, vec3(1.5)), ground.a * f_colour.a);
}
