// The full-screen passes over the screen quad (corners 0..1). The screen copy fills only the
// top left of its power-of-two target: "ScScale" is the share it fills, "ScOff" a half texel.
@parameter ScOff 0
@parameter ScScale 1
@parameter t 2 float
@parameter blurStepX 3 float
@parameter blurStepY 4 float
@parameter overlayColor 5

@technique TCOffset
@vertex
in vec4 a_position;
out vec2 t_uv;
void main() { t_uv = a_position.xy; gl_Position = vec4(a_position.x * 2.0 - 1.0, 1.0 - a_position.y * 2.0, 0.0, 1.0); }
@pixel
in vec2 t_uv;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
void main()
{
    // The shields drew their outline into the third stage; the noise shifts the screen there.
    vec2 shift = (texture(s1, t_uv * 4.0 + vec2(pc[2].x * 0.05)).rg - 0.5) * 0.03 * texture(s2, t_uv).r;
    o_color = vec4(texture(s0, (t_uv + shift) * pc[1].xy - pc[0].xy).rgb, 1.0);
}

@technique FSBlur
@vertex
in vec4 a_position;
out vec2 t_uv;
void main() { t_uv = a_position.xy; gl_Position = vec4(a_position.x * 2.0 - 1.0, 1.0 - a_position.y * 2.0, 0.0, 1.0); }
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main() { o_color = vec4(texture(s0, t_uv * pc[1].xy - pc[0].xy).rgb, 0.3); }

@technique Blit
@vertex
in vec4 a_position;
out vec2 t_uv;
void main() { t_uv = a_position.xy; gl_Position = vec4(a_position.x * 2.0 - 1.0, 1.0 - a_position.y * 2.0, 0.0, 1.0); }
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main() { o_color = vec4(texture(s0, t_uv).rgb, 1.0); }

@technique Blur
@vertex
in vec4 a_position;
out vec2 t_uv;
void main() { t_uv = a_position.xy; gl_Position = vec4(a_position.x * 2.0 - 1.0, 1.0 - a_position.y * 2.0, 0.0, 1.0); }
@pixel
in vec2 t_uv;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
void main()
{
    vec2 uv = t_uv * pc[1].xy - pc[0].xy;
    vec2 stride = vec2(pc[3].x, pc[4].x) * pc[1].xy;
    vec3 sharp = texture(s0, uv).rgb;
    vec3 soft = (texture(s1, uv + stride).rgb + texture(s1, uv - stride).rgb) * 0.5;
    o_color = vec4(mix(sharp, soft, 0.5) + texture(s2, t_uv).rgb * 0.5, 1.0);
}

@technique Overlay
@vertex
in vec4 a_position;
void main() { gl_Position = vec4(a_position.x * 2.0 - 1.0, 1.0 - a_position.y * 2.0, 0.0, 1.0); }
@pixel
void main() { o_color = pc[5]; }
