#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
uniform int uMask;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    if (uMask == 1) {
        if (t.a < 0.004) discard;
    } else if (vColor.a * t.a < 0.004) {
        discard;
    }
    fragColor = vColor * t;
}
