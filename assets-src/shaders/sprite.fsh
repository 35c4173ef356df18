#version 300 es
// Sprites: the texture tinted and faded by the vertex colour.
precision mediump float;

in vec2 v_texCoord;
in vec4 v_color;

uniform sampler2D u_texture;

out vec4 fragColor;

void main()
{
    fragColor = texture(u_texture, v_texCoord) * v_color;
}
