// The terrain captured into two screen-size targets laid over the frame: the first target's
// colour, at the coverage the second holds in its alpha. "Off" is half a texel, so each screen
// pixel reads its own texel.

@parameter Off 0

@technique Blend
@vertex
in vec4 a_position;
out vec2 b_uv;
void main()
{
    b_uv = a_position.xy;
    gl_Position = vec4(a_position.x * 2.0 - 1.0, 1.0 - a_position.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 b_uv;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    vec4 terrain = texture(s0, b_uv + pc[0].xy);
    vec4 coverage = texture(s1, b_uv + pc[0].xy);
    o_color = vec4(terrain.rgb, coverage.a);
}
