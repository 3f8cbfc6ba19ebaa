/*
 * Supplies the GLSL for drawing a frame: sun depth, lit scene, sky and a full-screen finish. The
 * shadow pass and the scene's vertex stage both project by uLightViewProj, which has to be the
 * same matrix for a pixel to find its own depth in the map. Both scene stages need the same
 * defines, since SHADOW_TAPS and VERTEX_LIGHTING decide which varyings pass between them. The
 * full-screen and sky vertex stages read no attributes: gl_VertexID 0, 1 and 2 give the corners
 * (-1, -1), (3, -1) and (-1, 3), at the far plane's depth.
 */
#include "platform/render/Shaders.h"

namespace skid::shaders {

// The scene shaders are compiled in variants chosen by defines set before the source:
//   LIGHTS           point and spot lights looped over (0, 1, 2, 4 or 8; a constant, so unrolled)
//   SHADOW_TAPS      0 no sun shadow, 1 the hardware's 2 x 2 comparison, 4 four of those
//                    spread over a texel and a half (a soft edge from a small map), 5 a wider one
//   VERTEX_LIGHTING  1: ambient, sun and highlight per vertex (software GL pays per pixel)
//   TEXTURED         0: no texture fetch (software GL runs both sides of a branch on a uniform)
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCamPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uSpecular;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
#if SHADOW_TAPS > 0
out vec4 vShadow;
#endif
#if VERTEX_LIGHTING
out vec3 vAmbient;
out vec3 vSun;
out vec3 vHighlight;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMat * aNormal);
    vColor = aColor;
    vUv = aUv;
#if SHADOW_TAPS > 0
    // Pushed along the normal so flat ground does not shadow itself.
    vShadow = uLightViewProj * vec4(world.xyz + vNormal * 0.04, 1.0);
#endif
#if VERTEX_LIGHTING
    vec3 n = vNormal;
    vAmbient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vSun = uSunColor * max(dot(n, uToSun), 0.0);
    vec3 h = normalize(uToSun + normalize(uCamPos - vWorld));
    float x = max(dot(n, h), 0.0);
    float x4 = x * x;
    x4 *= x4;
    float x16 = x4 * x4;
    x16 *= x16;
    vHighlight = uSunColor * x16 * x16 * x16 * uSpecular;
#endif
    gl_Position = uViewProj * world;
}
)";

// Outside the shadow map a point counts as sunlit. A lamp fades as (1 - distance / range) squared,
// so at half its range a quarter is left, and the 1e-8 floor keeps a pixel at the lamp itself
// finite. A spot reaches full strength a third of the way from its edge cosine to 1: with w = 0.7,
// a cosine of 0.8 is already full. Faces turned from a lamp still get 0.2 of it. Without uLit the
// base colour skips the light, but emission and fog still apply. Emission is added before fog, so
// distance hides it too.
const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
#if SHADOW_TAPS > 0
in vec4 vShadow;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
#endif
#if VERTEX_LIGHTING
in vec3 vAmbient;
in vec3 vSun;
in vec3 vHighlight;
#endif
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform int uLit;
uniform float uSpecular;
#if TEXTURED
uniform float uUvScale;
uniform sampler2D uTex;
#endif
uniform vec3 uCamPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];    // xyz position, w 1 / range
uniform vec4 uLightColor[LIGHTS];  // rgb colour * intensity (0 for an unused slot), w 1 for spot
uniform vec4 uLightDir[LIGHTS];    // xyz direction, w cosine of the half cone
uniform float uSunOutshinesLamps;  // 0: lamps light sunlit surfaces too
#endif
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
layout(location = 0) out vec4 fragColor;

float sunShadow() {
#if SHADOW_TAPS > 0
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 4
    float o = uShadowTexel * 0.75;
    float s = texture(uShadowMap, p + vec3(-o, -o, 0.0)) + texture(uShadowMap, p + vec3(o, -o, 0.0)) +
              texture(uShadowMap, p + vec3(-o, o, 0.0)) + texture(uShadowMap, p + vec3(o, o, 0.0));
    s *= 0.25;
#else
    float s = texture(uShadowMap, p);
#endif
#if SHADOW_TAPS >= 5
    s += texture(uShadowMap, p + vec3(uShadowTexel, 0.0, 0.0));
    s += texture(uShadowMap, p - vec3(uShadowTexel, 0.0, 0.0));
    s += texture(uShadowMap, p + vec3(0.0, uShadowTexel, 0.0));
    s += texture(uShadowMap, p - vec3(0.0, uShadowTexel, 0.0));
    s *= 0.2;
#endif
    return s;
#else
    return 1.0;
#endif
}

void main() {
    vec4 base = uColor * vColor;
#if TEXTURED
    base *= texture(uTex, vUv * uUvScale);
#endif
    vec3 color = base.rgb;
    if (uLit != 0) {
        float sh = sunShadow();
#if VERTEX_LIGHTING
        vec3 n = vNormal;
        vec3 sun = vSun * sh;
        vec3 light = vAmbient + sun;
        vec3 highlight = vHighlight * sh;
#else
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCamPos - vWorld);
        vec3 sun = uSunColor * (max(dot(n, uToSun), 0.0) * sh);
        vec3 light = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + sun;
        // x^48 by squaring: pow() is costly on software rasterisers.
        float x = max(dot(n, normalize(uToSun + v)), 0.0);
        float x4 = x * x;
        x4 *= x4;
        float x16 = x4 * x4;
        x16 *= x16;
        vec3 highlight = uSunColor * (x16 * x16 * x16 * uSpecular * sh);
#endif
#if LIGHTS > 0
        // A lamp is lost where the sun shines on a surface: its light shows in shade, on faces
        // turned from the sun and at night.
        float lamps = 1.0 - clamp(dot(sun, vec3(0.3, 0.59, 0.11)) * uSunOutshinesLamps, 0.0, 1.0);
        for (int i = 0; i < LIGHTS; ++i) {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist2 = dot(d, d);
            float inv = inversesqrt(max(dist2, 1e-8));
            vec3 l = d * inv;
            float fall = clamp(1.0 - dist2 * inv * uLightPos[i].w, 0.0, 1.0);
            fall *= fall;
            if (uLightColor[i].w > 0.5) {
                float c = dot(-l, uLightDir[i].xyz);
                fall *= clamp((c - uLightDir[i].w) / max(1.0 - uLightDir[i].w, 1e-4) * 3.0, 0.0, 1.0);
            }
            light += uLightColor[i].rgb * ((max(dot(n, l), 0.0) * 0.8 + 0.2) * fall * lamps);
        }
#endif
        color = color * light + highlight;
    }
    color += uEmissive;
    if (uFogOn != 0) {
        float f = clamp((length(uCamPos - vWorld) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Draws depth as the sun sees it, for sunShadow() to compare against. Position sits at attribute
// location 0, as in kSceneVertex, so a mesh laid out for the scene can be drawn here unchanged.
// The 0.04 push along the normal is made when the map is read, not here.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The colour carries no information: the comparison in sunShadow() needs depth alone, and that
// comes from gl_Position.
const char* const kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle covering the screen; uv 0 ... 1 over the visible part.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The view ray is linear in screen position, so the vertices carry it and the pixels only
// normalise it (software GL pays for every per-pixel instruction).
const char* const kSkyVertex = R"(
uniform vec3 uRayRight;    // camera right * tan(half fov) * aspect
uniform vec3 uRayUp;       // camera up * tan(half fov)
uniform vec3 uRayForward;  // camera forward
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uRayForward + uRayRight * p.x + uRayUp * p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root lifts the zenith colour early: at up = 0.25 the sky is already halfway to it.
// Below the horizon the ground colour is complete at up = -1/6. The repeated products make glow
// the 12th power of s and s64 the 60th, a wide halo and a tight one around a disc that is full
// within about 1.8 degrees of the sun and gone by 2.6. The 0.12 keeps the cloud lookup finite at
// the horizon, where cover is zero; cover reaches its full value at up = 0.25.
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform sampler2D uClouds;
uniform float uCloudOn;     // 0 or 1: a clear sky still samples, but adds nothing
uniform float uCloudScale;
uniform vec2 uCloudShift;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(up, 0.0, 1.0)));
    vec3 ground = mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    vec3 c = up >= 0.0 ? sky : ground;
    float s = max(dot(dir, uToSun), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float glow = s4 * s4 * s4;
    float s64 = glow * glow;
    s64 *= s64 * glow;
    c += uSunColor * (smoothstep(0.9990, 0.9995, s) * 3.0 + glow * 0.12 + s64 * 0.35);
    // The cloud sheet where the ray meets it: far off near the horizon, so the clouds thin
    // out there and none hang below it.
    vec2 at = dir.xz / (max(up, 0.0) + 0.12) * uCloudScale + uCloudShift;
    vec4 cloud = texture(uClouds, at);
    float cover = cloud.a * uCloudOn * smoothstep(0.0, 0.25, up);
    vec3 shade = mix(uHorizon * 0.85, vec3(1.0), cloud.r) + uSunColor * glow * 0.3;
    c = mix(c, shade, cover);
    fragColor = vec4(c, 1.0);
}
)";

// linearDepth() undoes the perspective: a stored 0 gives uClip.x and a stored 1 gives uClip.y, so
// uClip must match the projection that drew the scene. Depth of field leaves everything within
// uFocusRange of uFocus sharp and is fully blurred at twice that: focus 10 and range 4 keep 6 to
// 14 sharp and blur completely at 2 and 18. The 0.01 floor avoids dividing by a zero range. Each
// blur averages nine samples spaced radius texels apart. Grey comes last so that it also covers
// the blurred colours.
const char* const kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform int uBlur;
uniform float uBlurRadius;
uniform int uGray;
uniform int uDof;
uniform float uFocus;
uniform float uFocusRange;
uniform vec2 uClip;  // near, far
layout(location = 0) out vec4 fragColor;

vec3 blurred(float radius) {
    vec3 sum = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uScene, vUv + vec2(float(x), float(y)) * uTexel * radius).rgb;
    return sum / 9.0;
}

float linearDepth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}

void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uBlur != 0) c = blurred(uBlurRadius);
    if (uDof != 0) {
        float dist = linearDepth(texture(uDepth, vUv).r);
        float coc = clamp((abs(dist - uFocus) - uFocusRange) / max(uFocusRange, 0.01), 0.0, 1.0);
        c = mix(c, blurred(3.0), coc);
    }
    if (uGray != 0) c = vec3(dot(c, vec3(0.299, 0.587, 0.114)));
    fragColor = vec4(c, 1.0);
}
)";

} // namespace skid::shaders
