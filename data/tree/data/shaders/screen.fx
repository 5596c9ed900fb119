// The full-screen passes over the screen quad (corners 0..1). The screen copy fills only the
// top left of its power-of-two target: "ScScale" is the share it fills, "ScOff" a half texel.
@parameter ScOff 0
@parameter ScScale 1
@parameter t 2 float
@parameter blurStepX 3 float
@parameter blurStepY 4 float
@parameter overlayColor 5
// The HDR passes. The scene fills the top left of its power-of-two target: "blitScale" and
// "hdrScale" are the target's size over the screen's. The adapted luminance texel holds the
// adapted average in red and a quarter of the exposure made from it in green.
@parameter blitScale 6
@parameter hdrScale 7
@parameter elapsed 8 float
@parameter neutral 9 float
@parameter bloomPxSz 10
@parameter bloomOffs 11 vector[3]
@parameter lumOff 14 vector[16]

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
void main()
{
    // Past the screen on every side: an edge on a row of pixel centres would leave that row out.
    vec2 p = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
@pixel
void main() { o_color = pc[5]; }

@technique LumDownsample
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    // Past the target on every side, so that no edge falls on a row of pixel centres; the
    // coordinates keep their place on the target.
    t_uv = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(t_uv.x * 2.0 - 1.0, 1.0 - t_uv.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main()
{
    // 4 x 4 samples over the part of the scene under this texel of the 64 x 64 target, whose
    // top left corner the coordinates name at its centre.
    float sum = 0.0;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            vec2 uv = t_uv + (vec2(float(a), float(b)) + 0.5) / 256.0;
            sum += dot(texture(s0, uv / pc[7].xy).rgb, vec3(0.299, 0.587, 0.114));
        }
    o_color = vec4(vec3(sum / 16.0), 1.0);
}

@technique LumAverage
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    // Past the target on every side, so that no edge falls on a row of pixel centres; the
    // coordinates keep their place on the target.
    t_uv = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(t_uv.x * 2.0 - 1.0, 1.0 - t_uv.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main()
{
    // The coordinates name this texel's top left corner at its centre, the corner of its 4 x 4
    // source block; the offsets reach the block's texel centres from there.
    float sum = 0.0;
    for (int k = 0; k < 16; ++k)
        sum += texture(s0, t_uv + pc[14 + k].xy).r;
    o_color = vec4(vec3(sum / 16.0), 1.0);
}

@technique LumAdapt
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    // Past the target on every side, so that no edge falls on a row of pixel centres; the
    // coordinates keep their place on the target.
    t_uv = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(t_uv.x * 2.0 - 1.0, 1.0 - t_uv.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    float current = texture(s0, vec2(0.5)).r;
    float last = texture(s1, vec2(0.5)).r;
    float adapted = last + (current - last) * (1.0 - exp(-pc[8].x * 1.5));
    // The smooth lesser of two gains: twice "neutral" in the dark, and in light the one that
    // shows the adapted average at 0.55. Models lit for the float target lack the boost of the
    // 8-bit light: space, mostly dark, is shown about that much brighter, while a sunlit surface
    // keeps about its own brightness.
    float exposure = 1.0 / (0.5 / pc[9].x + adapted / 0.55);
    o_color = vec4(adapted, exposure * 0.25, 0.0, 1.0);
}

@technique BrightPass
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    // Past the target on every side, so that no edge falls on a row of pixel centres; the
    // coordinates keep their place on the target.
    t_uv = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(t_uv.x * 2.0 - 1.0, 1.0 - t_uv.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
uniform sampler2D s1;
void main()
{
    // The scene goes on as it is; alpha is the share of it brighter than the screen's white once
    // exposed, which blooms. The coordinates name a texel's top left corner at its centre: half
    // a texel on is the texel.
    vec3 scene = texture(s0, t_uv + 0.5 / vec2(textureSize(s0, 0))).rgb;
    float lum = dot(scene, vec3(0.299, 0.587, 0.114)) * texture(s1, vec2(0.5)).g * 4.0;
    o_color = vec4(scene, lum > 1.0 ? (lum - 1.0) / lum : 0.0);
}

@technique BloomH
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    // Past the target on every side, so that no edge falls on a row of pixel centres; the
    // coordinates keep their place on the target.
    t_uv = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(t_uv.x * 2.0 - 1.0, 1.0 - t_uv.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main()
{
    // Each tap covers the full-size texels under this texel, so that small bright points are
    // caught whatever the level's size: one filtered sample covers 2 x 2 of them, four filtered
    // samples 4 x 4.
    const float weights[5] = float[5](0.2270, 0.1945, 0.1216, 0.0540, 0.0162);
    bool wide = pc[10].x * float(textureSize(s0, 0).x) > 2.5;
    vec2 quarter = pc[10].xy * 0.25;
    vec3 sum = vec3(0.0);
    for (int k = -4; k <= 4; ++k) {
        vec2 tap = t_uv + pc[10].xy * 0.5 + vec2(float(k) * pc[10].x, 0.0);
        vec3 part = vec3(0.0);
        if (wide) {
            for (int corner = 0; corner < 4; ++corner) {
                vec4 texel = texture(s0, tap + quarter * vec2(corner % 2 == 0 ? -1.0 : 1.0, corner < 2 ? -1.0 : 1.0));
                part += texel.rgb * texel.a * 0.25;
            }
        } else {
            vec4 texel = texture(s0, tap);
            part = texel.rgb * texel.a;
        }
        sum += part * weights[abs(k)];
    }
    o_color = vec4(sum, 1.0);
}

@technique BloomV
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    // Past the target on every side, so that no edge falls on a row of pixel centres; the
    // coordinates keep their place on the target.
    t_uv = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(t_uv.x * 2.0 - 1.0, 1.0 - t_uv.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main()
{
    const float weights[5] = float[5](0.2270, 0.1945, 0.1216, 0.0540, 0.0162);
    vec3 sum = vec3(0.0);
    for (int k = -4; k <= 4; ++k)
        sum += texture(s0, t_uv + pc[10].xy * 0.5 + vec2(0.0, float(k) * pc[10].y)).rgb * weights[abs(k)];
    o_color = vec4(sum, 1.0);
}

@technique HDRBlit
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    // Past the target on every side, so that no edge falls on a row of pixel centres; the
    // coordinates keep their place on the target.
    t_uv = (a_position.xy - 0.5) * 1.5 + 0.5;
    gl_Position = vec4(t_uv.x * 2.0 - 1.0, 1.0 - t_uv.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
uniform sampler2D s3;
uniform sampler2D s4;
void main()
{
    vec2 uv = t_uv / pc[6].xy;
    vec2 scene_uv = uv + 0.5 / vec2(textureSize(s0, 0));
    float exposure = texture(s1, vec2(0.5)).g * 4.0;
    vec3 bloom = texture(s2, uv + pc[11].xy).rgb + texture(s3, uv + pc[12].xy).rgb + texture(s4, uv + pc[13].xy).rgb;
    vec3 colour = (texture(s0, scene_uv).rgb + bloom * 1.5) * exposure;
    // Shown as it is up to the knee; above it a shoulder eases what is brighter towards white.
    const float knee = 0.8;
    vec3 over = max(colour - knee, 0.0);
    o_color = vec4(min(colour, knee) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee))), 1.0);
}
