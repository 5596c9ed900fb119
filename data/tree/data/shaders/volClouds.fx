// The volumetric clouds: each puff's ten sprites are turned to face the eye (their corner,
// texture coordinate 1, spreads them along the view's right and up axes) around the puff's
// "Offset", drawn from one cell of the 4 x 4 picture (stage 0), lit on the sun's side, thicker in
// bad weather ("Density") and fogged into the fog colour with distance.

@parameter ViewProj 0 matrix vertex
@parameter WorldView 4 matrix vertex
@parameter Density 8 float
@parameter Sun 9
@parameter ViewPos 10
@parameter FogColor 11
@parameter SkyColor 12
@parameter Offset 13

@technique Clouds
@vertex
in vec3 a_position;
in vec2 a_texcoord0;
in vec2 a_texcoord1;
out vec2 v_uv;
out float v_distance;
out float v_sunward;
void main()
{
    vec3 right = vc[4].xyz;
    vec3 up = vc[5].xyz;
    vec3 centre = vc[13].xyz + a_position - vc[10].xyz;
    vec3 p = centre + (right * (a_texcoord1.x - 0.5) + up * (a_texcoord1.y - 0.5)) * 1200.0;
    gl_Position = vec4(p, 1.0) * mat4(vc[0], vc[1], vc[2], vc[3]);
    v_uv = a_texcoord0;
    v_distance = length(centre);
    v_sunward = max(dot(normalize(a_position + vec3(0.0, 400.0, 0.0)), normalize(vc[9].xyz)), 0.0);
}
@pixel
in vec2 v_uv;
in float v_distance;
in float v_sunward;
uniform sampler2D s0;
void main()
{
    vec4 puff = texture(s0, v_uv);
    float density = pc[8].x;
    vec3 colour = mix(vec3(0.95), vec3(0.5), density) * (0.75 + 0.25 * v_sunward);
    colour = mix(colour, pc[12].rgb, 0.15);
    float fog = clamp(v_distance / 40000.0, 0.0, 1.0);
    colour = mix(colour, pc[11].rgb, fog);
    o_color = vec4(colour * puff.rgb, puff.a * (0.5 + 0.5 * density) * (1.0 - fog * fog));
}
