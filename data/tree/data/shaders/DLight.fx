// Model lighting. "DirectLight" lights a mesh by the scene light and its ambient; "PointLight"
// draws the same with up to four point lights added, over the first pass. Matrices arrive
// transposed: four registers hold the columns of the row-vector matrix.
// Textures: s0 diffuse, s1 specular map, s2 illumination map, s3 normal map. "Lightning" is the
// flickering glow of a model carrying electricity: s0 "decay.png", s1 and s2 the two light maps,
// brightest at the silhouette; "lightingLevel" (0..8) moves the flicker.

@parameter view_proj_matrix 0 matrix vertex
@parameter view_matrix 4 matrix vertex
@parameter normal_matrix 8 matrix vertex
@parameter proj_matrix 12 matrix vertex
@parameter world_matrix 16 matrix vertex
@parameter pLight 20 vector[4] vertex
@parameter lAttn 24 float[4] vertex
@parameter npLights 32 int vertex
@parameter dlightPos 28 vector
@parameter dlightColor 29 vector
@parameter ambient 30 vector
@parameter specularPower 31 float
@parameter Fullbright 0 bool pixel
@parameter NormalMap 1 bool pixel
@parameter SpecMap 2 bool pixel
@parameter IllumMap 3 bool pixel
@parameter EnvMap 4 bool pixel
@parameter Env 5 vector[6] pixel
@parameter lightingLevel 11 float pixel

@technique DirectLight
@vertex
in vec3 a_position;
in vec3 a_normal;
in vec2 a_texcoord0;
in vec3 a_tangent;
out vec3 l_normal;
out vec3 l_tangent;
out vec3 l_eye;
out vec2 l_uv;
mat4 columns(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * columns(0);
    mat4 n = columns(8);
    l_normal = (vec4(a_normal, 0.0) * n).xyz;
    l_tangent = (vec4(a_tangent, 0.0) * n).xyz;
    l_eye = (p * columns(16) * columns(4)).xyz;
    l_uv = a_texcoord0;
}
@pixel
in vec3 l_normal;
in vec3 l_tangent;
in vec3 l_eye;
in vec2 l_uv;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
uniform sampler2D s3;
vec3 shaded_normal()
{
    vec3 n = normalize(l_normal);
    if (pc[1].x == 0.0)
        return n;
    vec3 t = normalize(l_tangent - n * dot(n, l_tangent));
    vec3 b = cross(n, t);
    vec3 m = texture(s3, l_uv).rgb * 2.0 - 1.0;
    return normalize(t * m.x + b * m.y + n * m.z);
}
vec3 sky_colour(vec3 r)
{
    vec3 a = abs(r);
    if (a.x >= a.y && a.x >= a.z)
        return r.x > 0.0 ? pc[5].rgb : pc[6].rgb;
    if (a.y >= a.z)
        return r.y > 0.0 ? pc[7].rgb : pc[8].rgb;
    return r.z > 0.0 ? pc[9].rgb : pc[10].rgb;
}
void main()
{
    vec4 base = texture(s0, l_uv);
    if (pc[0].x != 0.0) {
        o_color = base;
        return;
    }
    vec3 n = shaded_normal();
    vec3 l = normalize(pc[28].xyz);
    vec3 colour = base.rgb * (pc[30].rgb + pc[29].rgb * max(dot(n, l), 0.0));
    vec3 v = normalize(-l_eye);
    if (pc[2].x != 0.0) {
        float s = pow(max(dot(reflect(-l, n), v), 0.0), pc[31].x);
        colour += texture(s1, l_uv).rgb * pc[29].rgb * s;
    }
    if (pc[4].x != 0.0)
        colour += sky_colour(reflect(-v, n)) * 0.25;
    if (pc[3].x != 0.0)
        colour += texture(s2, l_uv).rgb;
    o_color = vec4(colour, base.a);
}

@technique PointLight
@vertex
in vec3 a_position;
in vec3 a_normal;
in vec2 a_texcoord0;
out vec3 l_normal;
out vec3 l_points;
out vec2 l_uv;
mat4 columns(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * columns(0);
    l_normal = (vec4(a_normal, 0.0) * columns(8)).xyz;
    // Point lights are placed in the world: light the vertex there.
    vec3 world = (p * columns(16)).xyz;
    vec3 normal = normalize((vec4(a_normal, 0.0) * columns(16)).xyz);
    l_points = vec3(0.0);
    for (int i = 0; i < int(vc[32].x) && i < 4; ++i) {
        vec3 to = vc[20 + i].xyz - world;
        float d = length(to);
        float attenuation = 1.0 / (1.0 + vc[24 + i].x * d * d);
        l_points += vec3(max(dot(normal, to / max(d, 0.0001)), 0.0) * attenuation);
    }
    l_uv = a_texcoord0;
}
@pixel
in vec3 l_normal;
in vec3 l_points;
in vec2 l_uv;
uniform sampler2D s0;
void main()
{
    vec4 base = texture(s0, l_uv);
    if (pc[0].x != 0.0) {
        o_color = base;
        return;
    }
    vec3 n = normalize(l_normal);
    float direct = max(dot(n, normalize(pc[28].xyz)), 0.0);
    o_color = vec4(base.rgb * (pc[30].rgb + pc[29].rgb * direct + l_points), base.a);
}

@technique Lightning
@vertex
in vec3 a_position;
in vec3 a_normal;
in vec2 a_texcoord0;
out vec2 l_uv;
out float l_rim;
mat4 columns(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    vec4 p = vec4(a_position, 1.0);
    gl_Position = p * columns(0);
    vec3 n = normalize((vec4(a_normal, 0.0) * columns(4)).xyz + vec3(0.0001));
    vec3 eye = normalize((p * columns(4)).xyz + vec3(0.0001));
    l_rim = 1.0 - abs(dot(n, eye));
    l_uv = a_texcoord0;
}
@pixel
in vec2 l_uv;
in float l_rim;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
void main()
{
    float level = pc[11].x;
    vec4 decay = texture(s0, l_uv * 2.0 + vec2(level * 0.37, level * 0.21));
    vec3 glow = mix(texture(s1, l_uv).rgb, texture(s2, l_uv).rgb, fract(level));
    o_color = vec4(glow * (0.5 + l_rim), decay.a * (0.25 + 0.75 * l_rim));
}
