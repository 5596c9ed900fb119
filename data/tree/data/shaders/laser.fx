// Beams: the six-quad beam mesh (along z from 0 to 1, two units across) stretched to the beam's
// length, widened by its size, placed at its start and faded over its life.
@parameter life 0 float
@parameter beamlength 1 float vertex
@parameter size 2 float vertex
@parameter start 3 vector vertex
@parameter view_proj_matrix 4 matrix vertex
@parameter world_matrix 8 matrix vertex
@parameter proj_matrix 12 matrix vertex
@parameter view_matrix 16 matrix vertex
@parameter world_view_matrix 20 matrix vertex
@parameter alpha 25 float
@parameter MotionPos 26 vector[202] vertex

@technique LaserBeam
@vertex
in vec4 a_position;
out vec2 t_uv;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    vec3 local = vec3(a_position.xy * vc[2].x * 0.1, a_position.z * vc[1].x);
    vec3 at = (vec4(local, 1.0) * M(8)).xyz + vc[3].xyz;
    gl_Position = vec4(at, 1.0) * M(4);
    t_uv = vec2(a_position.z, length(a_position.xy) * sign(a_position.x + a_position.y) * 0.5 + 0.5);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uv) * vec4(1.0, 1.0, 1.0, clamp(1.0 - pc[0].x, 0.0, 1.0)); }

// Laser bolts: each pair of "MotionPos" entries (the head, then the tail end of the streak, with
// the half-width in w, relative to the view origin) becomes a quad across the line of sight.
@technique LaserFire
@vertex
in vec4 a_position;
out vec2 t_uv;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    int entry = int(a_position.x + 0.5);
    int head = entry - entry % 2;
    vec4 self = vc[26 + entry];
    vec3 at = (vec4(self.xyz, 1.0) * M(20)).xyz;
    vec3 from = (vec4(vc[26 + head].xyz, 1.0) * M(20)).xyz;
    vec3 to = (vec4(vc[26 + head + 1].xyz, 1.0) * M(20)).xyz;
    vec3 across = cross(to - from, at);
    float len = length(across);
    across = len > 0.0 ? across / len : vec3(0.0, 1.0, 0.0);
    // Never thinner than about two pixels, so a round far off still shows as a tracer.
    float halfWidth = max(self.w, 0.0015 * length(at));
    gl_Position = vec4(at + across * halfWidth * a_position.y, 1.0) * M(12);
    t_uv = vec2(float(entry % 2), a_position.y * 0.5 + 0.5);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uv) * vec4(1.0, 1.0, 1.0, pc[25].x); }
