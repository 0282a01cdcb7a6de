#version 330 core
// Compiled twice: as it is, and with OPAQUE defined (after the first line) for opaque models.
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
#ifdef OPAQUE
    vec4 c = uColor * vColor;  // an opaque model: nothing to sample (white) or discard
#else
    vec4 c = uColor * vColor * texture(uTexture, vUv);
    if (c.a < 0.004) discard;
#endif
    if (uLit == 1) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = c;
}
