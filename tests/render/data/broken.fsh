#version 300 es
this is not glsl
