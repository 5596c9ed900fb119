// The terrain patches: the vertex colour lit by the sun over the ambient, dimmed with the sky; the
// fixed-function stages texture it. They also read the fog value, the eye depth that table fog
// counts, and the specular colour, none: an output left unwritten reads as garbage there.

@vertex vs_main
@constant view_proj_matrix 0 4
@constant view_matrix 4 4
@constant normal_matrix 8 4
@constant vA 12 1
@constant dlightPos 13 1
@constant dlightColor 14 1
@constant ambient 15 1
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color0;
in vec2 a_texcoord0;
in vec2 a_texcoord1;
out vec4 v_diffuse;
out vec4 v_specular;
out vec4 v_tex[8];
out float v_fog;
void main()
{
    gl_Position = vec4(a_position, 1.0) * mat4(vc[0], vc[1], vc[2], vc[3]);
    float sun = max(dot(normalize(a_normal), normalize(vc[13].xyz)), 0.0);
    vec3 light = min(vc[15].rgb + vc[14].rgb * sun * vc[14].w, vec3(1.0));
    v_diffuse = vec4(a_color0.rgb * light, a_color0.a);
    v_tex[0] = vec4(a_texcoord0, 0.0, 1.0);
    v_tex[1] = vec4(a_texcoord1, 0.0, 1.0);
    v_specular = vec4(0.0);
    v_fog = gl_Position.w;
}
