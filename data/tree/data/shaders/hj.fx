// The hyperspace tunnel's glow, drawn into its own target that the blur adds to the screen.
@parameter hjMatrix 0 matrix vertex
@parameter viewProjMatrix 4 matrix vertex

@technique BlurFactor
@vertex
in vec4 a_position;
in vec4 a_color0;
out vec4 t_color;
mat4 M(int r) { return mat4(vc[r], vc[r + 1], vc[r + 2], vc[r + 3]); }
void main()
{
    gl_Position = vec4(a_position.xyz, 1.0) * M(0) * M(4);
    t_color = vec4(0.5, 0.7, 1.0, 1.0) * a_color0.a;
}
@pixel
in vec4 t_color;
void main() { o_color = t_color; }
