// Seas and lakes: the mirrored sky of the reflection target (stage 1), rippled by two layers of
// the bump picture (stage 0) drifting with "Time" and tiled by the view's cell ("Tile", "Tile2")
// so the waves stay put as the window moves; fresnel-mixed with the sky colour, a sun glint and
// the fog colour far off.

@parameter ViewProj 0 matrix vertex
@parameter World 4 matrix vertex
@parameter Tile 8
@parameter Tile2 9
@parameter Time 10 float
@parameter SkyColor 11
@parameter FogColor 12
@parameter ViewPos 13
@parameter Sun 14

@technique Water
@vertex
in vec3 a_position;
in vec2 a_texcoord0;
out vec3 w_position;
out vec2 w_wave1;
out vec2 w_wave2;
out vec4 w_clip;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * mat4(vc[0], vc[1], vc[2], vc[3]);
    w_clip = gl_Position;
    w_position = (p * mat4(vc[4], vc[5], vc[6], vc[7])).xyz;
    // One bump tile per 48 cells of 800 units, counted from the view's absolute cell.
    vec2 ground = (w_position.xz + vc[9].xy) / 38400.0 + vc[8].xy / 48.0;
    w_wave1 = ground * 6.0 + vec2(vc[10].x * 0.010, vc[10].x * 0.006);
    w_wave2 = ground * 11.0 - vec2(vc[10].x * 0.007, -vc[10].x * 0.009);
}
@pixel
in vec3 w_position;
in vec2 w_wave1;
in vec2 w_wave2;
in vec4 w_clip;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    vec3 bump = texture(s0, w_wave1).rgb + texture(s0, w_wave2).rgb - 1.0;
    vec2 screen = w_clip.xy / w_clip.w * 0.5 + 0.5;
    vec3 reflected = texture(s1, clamp(screen + bump.xy * 0.03, 0.0, 1.0)).rgb;
    vec3 eye = normalize(pc[13].xyz - w_position);
    float facing = clamp(eye.y, 0.0, 1.0);
    float fresnel = 0.2 + 0.8 * pow(1.0 - facing, 4.0);
    vec3 deep = pc[11].rgb * 0.25 + vec3(0.0, 0.06, 0.1);
    vec3 colour = mix(deep, mix(reflected, pc[11].rgb, 0.3), fresnel);
    vec3 halfway = normalize(eye + pc[14].xyz);
    colour += vec3(pow(max(dot(normalize(vec3(bump.x, 4.0, bump.y)), halfway), 0.0), 64.0));
    float far = clamp(length(pc[13].xyz - w_position) / 120000.0, 0.0, 1.0);
    o_color = vec4(mix(colour, pc[12].rgb, far * far), 0.75 + 0.25 * fresnel);
}
