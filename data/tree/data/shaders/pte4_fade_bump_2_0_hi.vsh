// The fine grid with the ground's bump map (stage 2): the sun is turned into the surface's own
// frame and lights the bumps; "bumpMapping" 0 falls back to the plain normal.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
@constant vA 12 1
@constant dlightPos 13 1
@constant ambient 15 1
@constant specularPower 16 1
@constant alphaContrib 17 1
@constant bumpMapping 19 1
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color0;
in vec2 a_texcoord0;
in vec2 a_texcoord1;
in vec3 a_tangent;
in vec3 a_binormal;
out vec3 f_sun;
out vec4 f_colour;
out vec2 f_ground;
out vec2 f_detail;
out float f_bump;
void main()
{
    gl_Position = vec4(a_position, 1.0) * mat4(vc[0], vc[1], vc[2], vc[3]);
    vec3 sun = normalize(vc[13].xyz);
    // The grid's frame is in (x, height, z) with its normal pointing down; the light comes in the
    // patches' (z, x, height) with up positive.
    f_sun = vec3(dot(sun, a_tangent.zxy), dot(sun, -a_binormal.zxy), dot(sun, -a_normal.zxy));
    f_colour = vec4(a_color0.rgb, a_color0.a * vc[17].x);
    f_ground = a_texcoord0;
    f_detail = a_texcoord1;
    f_bump = vc[19].x;
}

@pixel ps_main
@constant dlightColor 1 1
@constant ambient 2 1
in vec3 f_sun;
in vec4 f_colour;
in vec2 f_ground;
in vec2 f_detail;
in float f_bump;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
void main()
{
    vec4 ground = texture(s0, f_ground);
    vec3 normal = f_bump != 0.0 ? normalize(texture(s2, f_ground).rgb * 2.0 - 1.0) : vec3(0.0, 0.0, 1.0);
    float sun = max(dot(normal, normalize(f_sun)), 0.0);
    vec3 light = min(pc[2].rgb + pc[1].rgb * sun * pc[1].w, vec3(1.0));
    float detail = texture(s1, f_detail).r * 2.0;
    o_color = vec4(ground.rgb * detail * f_colour.rgb * light, ground.a * f_colour.a);
}
