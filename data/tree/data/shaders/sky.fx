// The sky dome: fog colour at the horizon rising to the sky colour overhead, with the sun (stage
// 0) and its wider flare (stage 1) projected along the light by "SunMat". "SunMat" maps the whole
// half of the sky that faces the sun into -0.8..0.8, so both pictures are scaled to end, with their
// transparent rims, well inside that half: where the half ends there is nothing left to cut off.

@parameter ViewProj 0 matrix vertex
@parameter World 4 matrix vertex
@parameter SunMat 8 matrix pixel
@parameter SkyColor 12
@parameter FogColor 13
@parameter Sun 14

@technique Sky
@vertex
in vec3 a_position;
out vec3 s_direction;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * mat4(vc[0], vc[1], vc[2], vc[3]);
    s_direction = a_position;
}
@pixel
in vec3 s_direction;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    vec3 d = normalize(s_direction);
    vec3 colour = mix(pc[13].rgb, pc[12].rgb, smoothstep(0.0, 0.3, d.y));
    vec4 sun = mat4(pc[8], pc[9], pc[10], pc[11]) * vec4(d * 1000.0, 1.0);
    if (dot(d, pc[14].xyz) > 0.0) {
        vec2 uv = sun.xy * 4.0 + 0.5;
        vec2 wide = sun.xy * 1.0 + 0.5;
        colour += texture(s0, uv).rgb * texture(s0, uv).a;
        colour += texture(s1, wide).rgb * texture(s1, wide).a * 0.5;
    }
    o_color = vec4(min(colour, vec3(1.0)), 1.0);
}
