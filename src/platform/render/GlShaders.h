/*
 * GLSL sources, held as string constants, for four vertex and fragment pairs: lit meshes, coloured
 * effects, the sky and the interface. A pair links only while the out variables its fragment stage
 * reads keep the same names and types on both sides, and the attribute locations and uniform names
 * are a contract with the code that fills them. Surfaces and effects each carry a copy of the same
 * linear fog formula, so a change to one has to be made in the other or they fade at different
 * distances. Meshes and effects write straight alpha and the interface premultiplied alpha, so
 * they need different blend functions.
 */
#pragma once

namespace clawline::shaders {

// Bodies only: GlProgram puts the version line (330 core or 300 es) in front.

// Drawn instanced: each instance brings where it is and its colours, so every use of one mesh
// with the same texture and shading is one draw whatever its material.
inline constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormalMatrix0;
layout(location = 8) in vec3 aNormalMatrix1;
layout(location = 9) in vec3 aNormalMatrix2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission; // rgb: emission; a: the glow shell's thickness
layout(location = 12) in vec4 aVertexColor; // merged still geometry; white for plain meshes
uniform mat4 uViewProj;
uniform float uInflate;                    // 1 in the glow pass, 0 otherwise
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor; // one colour a triangle: each belongs to one piece
flat out vec3 vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 normalMatrix = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2);
    vec3 n = normalize(normalMatrix * aNormal);
    vec3 world = (model * vec4(aPosition, 1.0)).xyz + n * (aEmission.a * uInflate);
    vWorldPos = world;
    vNormal = n;
    vUv = aUv;
    vColor = aColor * aVertexColor;
    vEmission = aEmission.rgb;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shades one surface pixel, or only its glow shell when uGlow is above zero, in which case texture
// and lighting are skipped. uFogParams holds the fog's start, its end and a switch: with 20 and
// 60, a point 30 away is a quarter fogged, and the 0.001 floor avoids dividing by zero when both
// are equal. uLightDir points the way the light travels and is not normalised here, so it must
// arrive at unit length. A surface edge-on to the sun still gets 0.35 / 1.35, about 0.26, of its
// light. Fog is mixed in after the peak is scaled down, so its colour stays exact.
inline constexpr const char* LIT_FRAGMENT = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmission;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform vec2 uTexScale;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform float uGlow;
out vec4 oColor;

float FogAmount(vec3 p) {
    if (uFogParams.z < 0.5) return 0.0;
    float d = length(p - uCameraPos);
    return clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
    float fog = FogAmount(vWorldPos);
    if (uGlow > 0.0) {
        // The glow shell: strongest where it lies over the object, fading to nothing at its
        // outline, so the light seems to bleed out around the surface.
        float facing = abs(dot(n, v));
        float a = facing * facing * uGlow * (1.0 - fog);
        oColor = vec4(vEmission, a);
        return;
    }
    vec4 base = vColor;
    if (uUseTexture == 1) base *= texture(uTexture, vUv * uTexScale);
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 l = -uLightDir;
        float ndl = dot(n, l);
        // Wrapped diffuse: the terminator is soft and the shaded side never goes flat black.
        float diffuse = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
        float skyward = 0.85 + 0.15 * n.y;
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), 32.0) * 0.16 * step(0.0, ndl);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
        color = base.rgb * (uAmbient * skyward + uLightColor * diffuse) + uLightColor * specular +
                uAmbient * rim;
    }
    color += vEmission;
    // Over-bright light and emission scale the colour down as a whole instead of clipping
    // each channel, so bright surfaces keep their hue rather than bleaching to white.
    float peak = max(color.r, max(color.g, color.b));
    if (peak > 1.0) color /= peak;
    color = mix(color, uFogColor, fog);
    oColor = vec4(color, base.a);
}
)";

// Lines, particles and blob shadows: coloured vertices in world space.
inline constexpr const char* FX_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorldPos;
void main() {
    vColor = aColor;
    vUv = aUv;
    vWorldPos = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shapes and fogs one effect pixel. vUv runs from 0 to 1 across a quad, so r is 0 in the middle, 1
// at the middle of a side and about 1.41 in a corner, where modes 1 and 2 reach zero alpha and the
// pixel is discarded. Half the alpha is left at r 0.875 for a particle and at 0.65 for a shadow.
// Additive effects must fade by alpha, because mixing them towards the fog colour would add that
// colour to the picture. A particle's brightness runs from 0.82 at vUv.y 0 to 1.12 at 1.
inline constexpr const char* FX_FRAGMENT = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorldPos;
uniform int uMode;       // 0 solid, 1 soft round particle, 2 blob shadow
uniform int uFogFade;    // 1: fog fades the alpha (additive, shadows) instead of the colour
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 oColor;
void main() {
    float fog = 0.0;
    if (uFogParams.z > 0.5) {
        float d = length(vWorldPos - uCameraPos);
        fog = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    }
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a;
    if (uMode == 1) {
        // A solid middle with a soft edge: puffs read as round blobs, not as haze.
        a *= 1.0 - smoothstep(0.75, 1.0, r);
    } else if (uMode == 2) {
        // A darker core with a soft rim: reads as contact with the ground, not as a smudge.
        a *= 1.0 - smoothstep(0.3, 1.0, r);
    }
    vec3 color = vColor.rgb;
    float peak = max(color.r, max(color.g, color.b));
    if (peak > 1.0) color /= peak; // emissive lines keep their hue, as surfaces do
    // Lit from above like everything else, so a burst of puffs looks like a cluster of balls.
    if (uMode == 1) color *= 0.82 + 0.3 * vUv.y;
    if (uFogFade == 1) a *= 1.0 - fog;
    else color = mix(color, uFogColor, fog);
    if (a <= 0.002) discard;
    oColor = vec4(color, a);
}
)";

// A full-screen triangle; each pixel looks up the gradient by the height of its view ray.
inline constexpr const char* SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    // On the far plane: drawn after the opaque pass, only the pixels nothing covered get shaded.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uFogColor;
uniform float uFogOn;
out vec4 oColor;
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
    float t = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uBottom, uTop, pow(t, 0.6));
    // Haze the horizon into the fog colour, so far ground meets the sky without a seam.
    float haze = (1.0 - smoothstep(0.0, 0.2, dir.y)) * uFogOn;
    oColor = vec4(mix(c, uFogColor, haze), 1.0);
}
)";

// The interface: screen pixels in, origin bottom-left. Vertex colours arrive with straight
// alpha and textures are premultiplied when uploaded, so filtering never darkens the edge of
// a shape and blending is (one, one minus source alpha).
inline constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aUnit;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vUnit;
void main() {
    vUv = aUv;
    vUnit = int(aUnit + 0.5);
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Up to eight pictures in one draw, each on its own texture unit; a vertex names its unit.
// Samplers are picked with constant indices, as every GLSL version allows.
inline constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vUnit;
uniform sampler2D uTextures[8];
out vec4 oColor;
vec4 Sample() {
    if (vUnit == 0) return texture(uTextures[0], vUv);
    if (vUnit == 1) return texture(uTextures[1], vUv);
    if (vUnit == 2) return texture(uTextures[2], vUv);
    if (vUnit == 3) return texture(uTextures[3], vUv);
    if (vUnit == 4) return texture(uTextures[4], vUv);
    if (vUnit == 5) return texture(uTextures[5], vUv);
    if (vUnit == 6) return texture(uTextures[6], vUv);
    return texture(uTextures[7], vUv);
}
void main() {
    oColor = Sample() * vColor;
}
)";

} // namespace clawline::shaders
