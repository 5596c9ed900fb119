// The shield sphere: a crackle of the decay texture tinted by the shield's colour, brightest
// towards the hit, and its outline for the distortion pass.
@parameter view_proj_matrix 0 matrix vertex
@parameter scale 4 vector vertex
@parameter center 5 vector vertex
@parameter hit 6 vector vertex
@parameter lightingLevel 7 float
@parameter shieldTint 8
@parameter percent 9 float

@technique Lightning
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec2 t_uv;
out float t_hit;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    vec3 at = a_position.xyz * vc[4].xyz + vc[5].xyz;
    gl_Position = vec4(at, 1.0) * M(0);
    t_uv = a_texcoord0.xy;
    t_hit = max(dot(normalize(a_position.xyz + vec3(0.0001)), normalize(vc[6].xyz + vec3(0.0001))), 0.0);
}
@pixel
in vec2 t_uv;
in float t_hit;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    float crackle = texture(s0, t_uv * 2.0 + vec2(pc[7].x * 0.1)).r;
    vec3 colour = pc[8].rgb * (0.5 + texture(s1, t_uv * 0.5 + 0.5).rgb);
    o_color = vec4(colour, clamp(pc[8].a + t_hit * t_hit + crackle * 0.2, 0.0, 1.0));
}

@technique BlurFactor
@vertex
in vec4 a_position;
out float t_hit;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    gl_Position = vec4(a_position.xyz * vc[4].xyz + vc[5].xyz, 1.0) * M(0);
    t_hit = max(dot(normalize(a_position.xyz + vec3(0.0001)), normalize(vc[6].xyz + vec3(0.0001))), 0.0);
}
@pixel
in float t_hit;
void main() { o_color = vec4(vec3(pc[9].x * t_hit), 1.0); }
