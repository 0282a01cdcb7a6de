#version 330 core
// Plain colour: no texture to sample, which is most of a software renderer's cost per pixel.
// Quads too faint to show are left out when the draw lists are built.
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
