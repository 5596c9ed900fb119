// Skinned meshes: each vertex is moved by up to four bones (indices and weights in the second and
// third texture coordinates) and lit by the scene light in the mesh's own space.
// The transforms arrive transposed (p * mat4 of their registers is p times the matrix); the bone
// matrices arrive as stored, so mat4 of their registers times p is p times the bone's matrix.
// "Lit2_0" draws the mesh lit; "Entropy2_0" draws the decay and transporter looks, whose alpha is
// the decay pattern, so that the caller's alpha test at the level's reference cuts the mesh away.

@parameter view_proj_matrix 0 matrix vertex
@parameter view_matrix 4 matrix vertex
@parameter normal_matrix 8 matrix vertex
@parameter boneMats 12 matrix[30] vertex

@parameter dlightPos 0 vector pixel
@parameter dlightColor 1 vector pixel
@parameter ambient 2 vector pixel
@parameter specularPower 3 float pixel
@parameter entropy 4 float pixel

@technique Lit2_0
@vertex
in vec4 a_position;
in vec3 a_normal;
in vec2 a_texcoord0;
in vec4 a_texcoord1;
in vec4 a_texcoord2;
out vec2 t_uv;
out vec3 t_normal;
mat4 bone(float index)
{
    int r = 12 + int(index + 0.5) * 4;
    return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]);
}
void main()
{
    vec4 p = vec4(a_position.xyz, 1.0);
    vec4 skinned = vec4(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        mat4 b = bone(a_texcoord1[i]);
        skinned += (b * p) * a_texcoord2[i];
        normal += (mat3(b) * a_normal) * a_texcoord2[i];
    }
    skinned.w = 1.0;
    t_uv = a_texcoord0;
    t_normal = normal;
    gl_Position = skinned * mat4(vc[0], vc[1], vc[2], vc[3]);
}
@pixel
in vec2 t_uv;
in vec3 t_normal;
uniform sampler2D s0;
void main()
{
    vec4 c = texture(s0, t_uv);
    float diffuse = max(dot(normalize(t_normal), pc[0].xyz), 0.0);
    o_color = vec4(c.rgb * min(pc[2].rgb + pc[1].rgb * diffuse, vec3(1.0)), c.a);
}

@technique Entropy2_0
@vertex
in vec4 a_position;
in vec3 a_normal;
in vec2 a_texcoord0;
in vec4 a_texcoord1;
in vec4 a_texcoord2;
out vec2 t_uv;
out vec3 t_normal;
mat4 bone(float index)
{
    int r = 12 + int(index + 0.5) * 4;
    return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]);
}
void main()
{
    vec4 p = vec4(a_position.xyz, 1.0);
    vec4 skinned = vec4(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        mat4 b = bone(a_texcoord1[i]);
        skinned += (b * p) * a_texcoord2[i];
        normal += (mat3(b) * a_normal) * a_texcoord2[i];
    }
    skinned.w = 1.0;
    t_uv = a_texcoord0;
    t_normal = normal;
    gl_Position = skinned * mat4(vc[0], vc[1], vc[2], vc[3]);
}
@pixel
in vec2 t_uv;
in vec3 t_normal;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
void main()
{
    vec4 c = texture(s0, t_uv);
    float diffuse = max(dot(normalize(t_normal), pc[0].xyz), 0.0);
    vec3 lit = c.rgb * min(pc[2].rgb + pc[1].rgb * diffuse, vec3(1.0));
    // The pattern decides which texels the alpha test keeps; near the cut edge the look's own
    // texture glows through, more as the level (entropy up to 8) rises.
    float pattern = texture(s1, t_uv).r;
    float edge = clamp(1.0 - (pattern * 8.0 - pc[4].x) * 2.0, 0.0, 1.0);
    vec3 glow = texture(s2, vec2(pattern, 0.5)).rgb;
    o_color = vec4(mix(lit, glow, edge), pattern);
}
