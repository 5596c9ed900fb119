// The cloud layer: one large quad laid flat above the eye, its picture (stage 0) drifting with
// "Time", thicker and greyer as the weather ("Density") worsens, lit on the sun's side and fading
// into the sky colour toward its edges.

@parameter ViewProj 0 matrix vertex
@parameter World 4 matrix vertex
@parameter Time 8 float
@parameter Density 9 float
@parameter SkyColor 10
@parameter Sun 11
@parameter ViewPos 12

@technique Layer
@vertex
in vec3 a_position;
in vec2 a_texcoord0;
out vec2 c_uv;
out vec3 c_position;
void main()
{
    vec4 world = vec4(a_position, 1.0) * mat4(vc[4], vc[5], vc[6], vc[7]);
    gl_Position = world * mat4(vc[0], vc[1], vc[2], vc[3]);
    c_position = world.xyz;
    c_uv = a_texcoord0 + vec2(vc[8].x * 0.002, vc[8].x * 0.001);
}
@pixel
in vec2 c_uv;
in vec3 c_position;
uniform sampler2D s0;
void main()
{
    vec4 cloud = texture(s0, c_uv);
    float density = pc[9].x;
    vec3 toward = normalize(c_position - pc[12].xyz);
    float sunward = max(dot(toward, normalize(pc[11].xyz)), 0.0);
    vec3 colour = mix(vec3(1.0), vec3(0.55), density) * (0.8 + 0.2 * sunward);
    float edge = clamp(length(c_position.xz - pc[12].xz) / 120000.0, 0.0, 1.0);
    colour = mix(colour, pc[10].rgb, edge);
    float alpha = cloud.a * (0.35 + 0.65 * density) * (1.0 - edge * edge);
    o_color = vec4(colour * cloud.rgb, alpha);
}
