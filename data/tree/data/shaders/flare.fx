// The sun's glow, its lens flares and the star streaks, each one quad of the shared particle
// buffer (its corner in position y and z).
@parameter sundir 0 vector vertex
@parameter flareClr 1 vector vertex
@parameter alpha 2 float vertex
@parameter flarePos 3 float vertex
@parameter flareSz 4 float vertex
@parameter starPos 5 vector vertex
@parameter viewSpeed 6 vector vertex
@parameter proj_Matrix 8 matrix vertex
@parameter view_Matrix 12 matrix vertex

@technique SunFlare
@vertex
in vec4 a_position;
out vec2 t_uv;
out vec4 t_color;
void main()
{
    vec2 c = a_position.yz;
    // Behind everything drawn, so what stands in front hides the glow.
    gl_Position = vec4(vc[0].xy + (c - 0.5) * 0.5, 0.9999, 1.0);
    t_uv = vec2(c.x, 1.0 - c.y);
    t_color = vc[1];
}
@pixel
in vec2 t_uv;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uv) * t_color; }

@technique Flares
@vertex
in vec4 a_position;
out vec2 t_uv;
out vec4 t_color;
void main()
{
    vec2 c = a_position.yz;
    vec2 centre = vc[0].xy * vc[3].x;
    gl_Position = vec4(centre + (c - 0.5) * vc[4].x * 0.3, 0.0, 1.0);
    t_uv = vec2(c.x, 1.0 - c.y);
    t_color = vec4(vc[1].rgb, 1.0) * vc[2].x;
}
@pixel
in vec2 t_uv;
in vec4 t_color;
uniform sampler2D s0;
void main() { o_color = texture(s0, t_uv) * t_color; }

@technique Streak
@vertex
in vec4 a_position;
out vec2 t_uv;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    vec2 c = a_position.yz;
    vec3 star = vc[5].xyz;
    vec3 tail = star - vc[6].xyz * 0.002 * length(star) / 1500.0;
    vec3 along = mix(star, tail, c.y);
    vec3 side = normalize(cross(star - tail + vec3(0.0001), star)) * 0.002 * length(star);
    gl_Position = vec4(along + side * (c.x - 0.5), 1.0) * M(8);
    t_uv = c;
    t_color = vec4(1.0, 1.0, 1.0, 0.7 * (1.0 - c.y));
}
@pixel
in vec2 t_uv;
in vec4 t_color;
void main() { o_color = t_color; }
