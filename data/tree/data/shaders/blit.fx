// Screen blits of textures and filled rectangles. The renderer draws a unit quad (corners 0..1)
// and places it with "scale" and "offset", fractions of the render target; "tscale" and
// "toffset" place the texture coordinates the same way. Blending is set by the renderer.

@parameter scale 0
@parameter offset 1
@parameter tscale 2
@parameter toffset 3
@parameter keyColor 4
@parameter Mask 5
@parameter rectColor 6

@technique Blit
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    vec2 p = a_position.xy * vc[0].xy + vc[1].xy;
    t_uv = a_position.xy * vc[2].xy + vc[3].xy;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main()
{
    vec4 c = texture(s0, t_uv);
    // With "Mask" on, texels of the key colour are not drawn.
    if (pc[5].x != 0.0 && all(lessThan(abs(c.rgb - pc[4].rgb), vec3(0.5 / 255.0))))
        discard;
    o_color = c;
}

@technique AlphaBlit
@vertex
in vec4 a_position;
out vec2 t_uv;
void main()
{
    vec2 p = a_position.xy * vc[0].xy + vc[1].xy;
    t_uv = a_position.xy * vc[2].xy + vc[3].xy;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
@pixel
in vec2 t_uv;
uniform sampler2D s0;
void main()
{
    vec4 c = texture(s0, t_uv);
    if (pc[5].x != 0.0 && all(lessThan(abs(c.rgb - pc[4].rgb), vec3(0.5 / 255.0))))
        discard;
    o_color = c;
}

@technique Rect
@vertex
in vec4 a_position;
void main()
{
    vec2 p = a_position.xy * vc[0].xy + vc[1].xy;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
@pixel
void main()
{
    o_color = pc[6];
}
