// The fast particle effects, contrails and explosions. Each particle is one quad of the shared
// particle buffer: its corner in position y and z, two random numbers and its index in texture
// coordinate 0. Every parameter is on the vertex side; the pixel side only samples textures.
@parameter proj_matrix 0 matrix vertex
@parameter world_view_matrix 4 matrix vertex
@parameter view_matrix 8 matrix vertex
@parameter seed 12 int vertex
@parameter time 13 float vertex
@parameter numparticles 14 float vertex
@parameter regen 15 bool vertex
@parameter eternal 16 bool vertex
@parameter maxlifespan 17 float vertex
@parameter scalefactor 18 vector vertex
@parameter offset 19 vector vertex
@parameter normal 20 vector vertex
@parameter size 21 float vertex
@parameter israin 22 bool vertex
@parameter contrailSize 23 float vertex
@parameter maxPositions 24 int vertex
@parameter laserThickness 25 float vertex
@parameter maxLength 26 float vertex
@parameter laserAngle 27 float vertex
@parameter total 28 int vertex
@parameter alpha 29 float vertex
@parameter planetary 30 bool vertex
@parameter randomVel 31 bool vertex
@parameter contrailType 32 int vertex
@parameter motionScale 33 float vertex
@parameter tint 34 vector vertex
@parameter shade 35 int vertex
@parameter startP 36 float vertex
@parameter disperse 37 bool vertex
@parameter offsetPos 38 int vertex
@parameter sparkify 39 bool vertex
@parameter RandNums 40 floats[150] vertex
@parameter ParticlePos 78 vector[100] vertex
// The laser ribbon and the explosions use the registers of the smoke trails' arrays.
@parameter MotionPos 40 vector[202] vertex shared

@technique Default
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    motion = dir * p * 2.0;
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique Weather
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    float fall = vc[22].x > 0.5 ? 40.0 : 6.0;
    vec3 cell = (vec3(r1, r3, r2) - 0.5) * 120.0;
    cell.y = mod(cell.y - vc[13].x * fall + 60.0, 120.0) - 60.0;
    motion = cell;
    halfSize = vc[22].x > 0.5 ? 0.06 : 0.2;
    colour = vec4(0.85, 0.9, 1.0, 0.7);
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique SmokeGrenade
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    motion = dir * vec3(8.0, 2.0, 8.0) * p + vec3(0.0, 6.0 * p, 0.0);
    halfSize = 1.0 + 3.0 * p;
    colour = vec4(0.6, 0.6, 0.6, 0.6 * (1.0 - p));
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique Blackhole
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    float a = r1 * 6.2832 + p * 6.0;
    float radius = 1.0 - p;
    motion = vec3(cos(a) * radius, (r2 - 0.5) * 0.1, sin(a) * radius);
    halfSize = 0.04;
    colour = vec4(0.7, 0.5, 1.0, p);
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique Transporter
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    float a = r1 * 6.2832 + vc[13].x * 2.0;
    float radius = sqrt(max(vc[19].x, 0.0)) * r2;
    base = vec3(cos(a) * radius, vc[19].y + p * 2.0 * (vc[19].z - vc[19].y), sin(a) * radius);
    motion = vec3(0.0);
    halfSize = 0.15;
    colour = vec4(0.6, 0.8, 1.0, sin(p * 3.1416));
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique JumpGate
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    float a = r1 * 6.2832 + vc[13].x * 0.5;
    motion = vec3(cos(a), sin(a), (r2 - 0.5) * 0.1) * (0.45 + 0.05 * p);
    halfSize = 0.3;
    colour = vec4(0.5, 0.7, 1.0, sin(p * 3.1416));
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique Impact
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    base = vc[19].xyz;
    motion = (vc[20].xyz + dir * 0.6) * p * vc[21].x * 40.0;
    halfSize = 0.5 * vc[18].x * 40.0 * (0.5 + p);
    colour = vec4(1.0, 0.8, 0.5, 1.0 - p);
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler3D s0;
void main() { o_color = texture(s0, t_uvw) * t_color; }

@technique ArmorImpact
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    float idx = a_texcoord0.z;
    float life = max(vc[17].x, 0.001);
    float t = vc[13].x - r1 * life;
    if (idx >= vc[14].x || t < 0.0) { hide(); return; }
    float age = (vc[15].x > 0.5 || vc[16].x > 0.5) ? mod(t, life) : t;
    if (age > life) { hide(); return; }
    float p = age / life;
    float r3 = hash(idx * 1.7 + vc[12].x * 0.013);
    vec3 dir = normalize(vec3(r1 - 0.5, r2 - 0.5, r3 - 0.5) + vec3(0.0001));
    vec3 base = vec3(0.0);
    vec3 motion = dir * p;
    float halfSize = 0.25;
    vec4 colour = vec4(1.0, 1.0, 1.0, 1.0 - p);
    base = vc[19].xyz;
    motion = dir * p * 3.0;
    halfSize = 0.05 * vc[18].x;
    colour = vec4(1.0, 0.9, 0.6, 1.0 - p);
    vec4 v = vec4(base + motion * vc[18].xyz, 1.0) * M(4);
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler3D s0;
void main() { o_color = texture(s0, t_uvw) * t_color; }

@technique SmokeContrail
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    int i = int(a_texcoord0.z);
    vec4 entry = vc[78 + i];
    float r = vc[40 + (i % 150) / 4][(i % 150) % 4];
    float life = max(vc[17].x, 0.001);
    float p = entry.w / life;
    if (i >= vc[24].x || p > 1.0) { hide(); return; }
    vec3 drift = vec3(r - 0.5, abs(r - 0.3), 0.5 - r) * p * vc[23].x * vc[33].x;
    if (vc[37].x > 0.5)
        drift *= 2.0;
    vec4 v = vec4(entry.xyz + drift, 1.0) * M(4);
    float halfSize = vc[23].x * (vc[36].x + p) * 0.5 + 0.05;
    vec4 colour = vec4(vc[34].rgb, vc[29].x * (1.0 - p) * 0.8);
    if (vc[32].x < 0.5) {
        halfSize = vc[23].x * (1.0 - 0.5 * p) * 0.5;
        colour = vec4(1.0, 0.6 + 0.4 * r, 0.2, vc[29].x * (1.0 - p));
    }
    if (vc[39].x > 0.5) {
        halfSize = 0.04 * vc[23].x;
        colour = vec4(1.0, 0.9, 0.5, vc[29].x * (1.0 - p));
    }
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler3D s0;
void main() { o_color = texture(s0, t_uvw) * t_color; }

@technique SmokeContrailMissile
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    int i = int(a_texcoord0.z);
    vec4 entry = vc[78 + i];
    float r = vc[40 + (i % 150) / 4][(i % 150) % 4];
    float life = max(vc[17].x, 0.001);
    float p = entry.w / life;
    if (i >= vc[24].x || p > 1.0) { hide(); return; }
    vec3 drift = vec3(r - 0.5, abs(r - 0.3), 0.5 - r) * p * vc[23].x * vc[33].x;
    if (vc[37].x > 0.5)
        drift *= 2.0;
    vec4 v = vec4(entry.xyz + drift, 1.0) * M(4);
    float halfSize = vc[23].x * (vc[36].x + p) * 0.5 + 0.05;
    vec4 colour = vec4(vc[34].rgb, vc[29].x * (1.0 - p) * 0.8);
    if (vc[32].x < 0.5) {
        halfSize = vc[23].x * (1.0 - 0.5 * p) * 0.5;
        colour = vec4(1.0, 0.6 + 0.4 * r, 0.2, vc[29].x * (1.0 - p));
    }
    if (vc[39].x > 0.5) {
        halfSize = 0.04 * vc[23].x;
        colour = vec4(1.0, 0.9, 0.5, vc[29].x * (1.0 - p));
    }
    emit(v.xyz, halfSize, p, colour);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler3D s0;
void main() { o_color = texture(s0, t_uvw) * t_color; }

@technique Glow
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    int i = int(a_texcoord0.z);
    vec4 entry = vc[78 + i];
    vec4 v = vec4(entry.xyz, 1.0) * M(4);
    emit(v.xyz, vc[23].x * 1.5, 0.0, vec4(1.0, 0.5, 0.2, vc[29].x * (1.0 - float(i) / 12.0) * 0.5));
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler3D s0;
void main() { o_color = texture(s0, t_uvw) * t_color; }

@technique LaserFlare
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    vec4 v = vec4(vc[40].xyz, 1.0) * M(4);
    emit(v.xyz, max(vc[23].x, 0.05) * 2.0, 0.0, vec4(1.0));
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique LaserContrail
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
// A ribbon turn seen edge-on, or one of no length, covers no pixels: it is left out, as a
// rasteriser can spend seconds on such slivers.
bool edge_on(vec3 axis, vec3 side, vec3 centre)
{
    vec3 n = cross(axis, side);
    return dot(n, n) < 1e-12 || abs(dot(normalize(n), normalize(centre))) < 0.02;
}
void main()
{
    int k = int(a_texcoord0.z);
    vec2 c = a_position.yz;
    vec4 a = vc[41 + k];
    vec4 b = vc[42 + k];
    if (k >= vc[24].x || a.w > vc[26].x) { hide(); return; }
    vec4 pa = vec4(a.xyz, 1.0) * M(4);
    vec4 pb = vec4(b.xyz, 1.0) * M(4);
    vec3 axis = pb.xyz - pa.xyz;
    vec3 side1 = normalize(cross(axis, vec3(0.0, 0.0, 1.0)) + vec3(0.0001));
    vec3 side2 = normalize(cross(axis, side1) + vec3(0.0001));
    vec3 side = cos(vc[27].x) * side1 + sin(vc[27].x) * side2;
    if (edge_on(axis, side, pa.xyz + pb.xyz)) { hide(); return; }
    vec3 at = mix(pa.xyz, pb.xyz, c.y) + side * (c.x - 0.5) * vc[25].x * max(vc[23].x, 0.05);
    gl_Position = vec4(at, 1.0) * M(0);
    float w = mix(a.w, b.w, c.y);
    t_uvw = vec3(c.y, c.x, 0.0);
    t_color = vec4(1.0, 1.0, 1.0, clamp(1.0 - w / max(vc[26].x, 0.001), 0.0, 1.0) / 7.0 * 3.0);
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique SmokeExplosion
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    float idx = a_texcoord0.z;
    float r1 = a_texcoord0.x / 32767.0;
    float r2 = a_texcoord0.y / 32767.0;
    vec3 dir = normalize(vec3(r1 - 0.5, 0.5 + r2, hash(idx) - 0.5));
    vec3 at = vc[40].xyz + dir * vc[21].x * (0.5 + vc[13].x * 0.8);
    vec4 v = vec4(at, 1.0) * M(4);
    emit(v.xyz, vc[21].x * (1.0 + 0.3 * vc[13].x), vc[13].x / 8.0, vec4(0.3, 0.3, 0.3, vc[29].x * 0.7));
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler3D s0;
void main() { o_color = texture(s0, t_uvw) * t_color; }

@technique Shockwave
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    vec4 v = vec4(vc[40].xyz, 1.0) * M(4);
    // A ring far off keeps the breadth it has 500 m away: a craft's blast kilometres off still
    // sends a ring out round it.
    float halfSize = max(vc[23].x * max(1.0, length(v.xyz) / 500.0), 0.01);
    emit(v.xyz, halfSize, 0.0, vec4(1.0, 1.0, 1.0, vc[29].x));
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }

@technique AnimFlare
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
float hash(float n) { return fract(sin(n) * 43758.5453); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A quad facing the viewer around a centre in view space; frame picks the slice of a flip-book.
void emit(vec3 centre, float halfSize, float frame, vec4 colour)
{
    vec2 c = a_position.yz;
    gl_Position = vec4(centre + vec3((c - 0.5) * 2.0 * halfSize, 0.0), 1.0) * M(0);
    t_uvw = vec3(c.x, 1.0 - c.y, clamp(frame, 0.0, 1.0));
    t_color = colour;
}
void main()
{
    vec4 v = vec4(vc[40].xyz, 1.0) * M(4);
    // A flare far off stays about a fortieth of a 60-degree view high: a small craft's blast
    // kilometres away shows as a fireball.
    float halfSize = max(max(vc[23].x, 0.01), 0.015 * length(v.xyz));
    emit(v.xyz, halfSize, vc[13].x, vec4(1.0, 1.0, 1.0, vc[29].x));
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler3D s0;
void main() { o_color = texture(s0, t_uvw) * t_color; }

// A model's electricity: one quad per bolt from its start to its end (MotionPos holds start,
// normal and end of each bolt, the start's w the share of its time left), turned about its axis
// by laserAngle, "contrailSize" wide, fading as its time runs out.
@technique Lightning
@vertex
in vec4 a_position;
in vec4 a_texcoord0;
out vec3 t_uvw;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void hide() { gl_Position = vec4(0.0, 0.0, 2.0, 1.0); t_uvw = vec3(0.0); t_color = vec4(0.0); }
// A ribbon turn seen edge-on, or one of no length, covers no pixels: it is left out, as a
// rasteriser can spend seconds on such slivers.
bool edge_on(vec3 axis, vec3 side, vec3 centre)
{
    vec3 n = cross(axis, side);
    return dot(n, n) < 1e-12 || abs(dot(normalize(n), normalize(centre))) < 0.02;
}
void main()
{
    int k = int(a_texcoord0.z);
    vec2 c = a_position.yz;
    vec4 a = vc[40 + 3 * k];
    vec4 b = vc[42 + 3 * k];
    vec4 pa = vec4(a.xyz, 1.0) * M(4);
    vec4 pb = vec4(b.xyz, 1.0) * M(4);
    vec3 axis = pb.xyz - pa.xyz;
    vec3 side1 = normalize(cross(axis, vec3(0.0, 0.0, 1.0)) + vec3(0.0001));
    vec3 side2 = normalize(cross(axis, side1) + vec3(0.0001));
    vec3 side = cos(vc[27].x) * side1 + sin(vc[27].x) * side2;
    if (edge_on(axis, side, pa.xyz + pb.xyz)) { hide(); return; }
    vec3 at = mix(pa.xyz, pb.xyz, c.y) + side * (c.x - 0.5) * vc[23].x;
    gl_Position = vec4(at, 1.0) * M(0);
    t_uvw = vec3(c.y, c.x, 0.0);
    t_color = vec4(1.0, 1.0, 1.0, clamp(a.w, 0.0, 1.0));
}
@pixel
in vec3 t_uvw;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uvw.xy) * t_color; }
