#version 300 es
// Luminance (Rec. 601 weights) of the texel as the sprite shader would draw
// it, so opacity works the same for straight and premultiplied textures.
precision mediump float;

in vec2 v_texCoord;
in vec4 v_color;

uniform sampler2D u_texture;

out vec4 fragColor;

void main()
{
    vec4 texel = texture(u_texture, v_texCoord) * v_color;
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(grey, grey, grey, texel.a);
}
