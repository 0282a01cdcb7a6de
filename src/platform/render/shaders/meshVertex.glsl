#version 330 core
// Models and sprites. The palette's size is put in by the program when it compiles this.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uMvp;
uniform mat3 uNormal;
uniform vec4 uUvRect;
uniform int uPosed;
uniform mat4 uPalette[PALETTE_SIZE];
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uPosed == 1) {
        mat4 skin = aWeights.x * uPalette[int(aJoints.x)] + aWeights.y * uPalette[int(aJoints.y)] +
                    aWeights.z * uPalette[int(aJoints.z)] + aWeights.w * uPalette[int(aJoints.w)];
        position = skin * position;
        normal = mat3(skin) * normal;
    }
    gl_Position = uMvp * position;
    vNormal = uNormal * normal;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    vColor = aColor;
}
