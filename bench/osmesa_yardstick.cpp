/*
 * Draws the loaded level with fixed-function OpenGL into a 16-bit picture in memory. Create makes
 * the context and the lasting state and has to succeed first; UploadTextures then fills a map from
 * surfaces to GL textures, and DrawFrame's passes look their textures up in it. The level, the
 * lights and the toggles are read from globals. The passes set no blending, bias or texture
 * environment themselves: DrawFrame sets these before each one, so the order of its calls decides
 * the picture.
 */
#include "osmesa_yardstick.h"

#include <GL/gl.h>

#include "level/level.h"
#include "level/textures.h"
#include "lightmap/light_targets.h"
#include "lights/light_list.h"
#include "render/frame_render.h"
#include "render/render_toggles.h"
#include "world/level_lightmaps.h"

namespace {

// Our z-bias steps are units of a 16-bit depth buffer, as are GL's polygon offset units here.
constexpr float kDynamicLightmapBias = -2.0f;
// Negative units pull a pass toward the viewer. Depth writes are off in both biased passes, so
// each is tested against the depth the lightmap pass left.
constexpr float kBaseTextureBias = -3.0f;
constexpr float kMarkerHalfSide = 2.0f;
constexpr float kAxisHalfLength = 1000.0f;

// Relies on a face being exactly three packed 16-bit indices, because DrawMesh reads 3 * faceCount
// of them as one flat array.
const uint16_t* FaceIndices(const Mesh& mesh) {
    return reinterpret_cast<const uint16_t*>(mesh.faces.get());
}

// The stride lets one function take UVs that lie inside the vertices or in an array of their own
// with one entry per vertex. Positions have to be the first three floats of MeshVertex, since its
// address is passed as the position pointer.
void DrawMesh(const Mesh& mesh, const void* texCoords, int texStride) {
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), mesh.vertices.get());
    glTexCoordPointer(2, GL_FLOAT, texStride, texCoords);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * mesh.faceCount), GL_UNSIGNED_SHORT,
                   FaceIndices(mesh));
}

void Color(uint32_t rgb) {
    glColor3ub(static_cast<GLubyte>(rgb >> 16), static_cast<GLubyte>(rgb >> 8),
               static_cast<GLubyte>(rgb));
}

// Draws the 12 edges of a cube around p: four in each of the two z faces, as closed strips of five
// points, then the four that join them.
void Box(const float* p, uint32_t color) {
    const float x0 = p[0] - kMarkerHalfSide, y0 = p[1] - kMarkerHalfSide,
                z0 = p[2] - kMarkerHalfSide;
    const float x1 = p[0] + kMarkerHalfSide, y1 = p[1] + kMarkerHalfSide,
                z1 = p[2] + kMarkerHalfSide;
    Color(color);
    for (float z : {z0, z1}) {
        glBegin(GL_LINE_STRIP);
        glVertex3f(x0, y0, z);
        glVertex3f(x0, y1, z);
        glVertex3f(x1, y1, z);
        glVertex3f(x1, y0, z);
        glVertex3f(x0, y0, z);
        glEnd();
    }
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    glBegin(GL_LINES);
    for (const auto& corner : corners) {
        glVertex3f(corner[0], corner[1], z0);
        glVertex3f(corner[0], corner[1], z1);
    }
    glEnd();
}

}  // namespace

OsMesaYardstick::~OsMesaYardstick() {
    // The pixel buffer is a member, so it is still alive while the context that draws into it
    // goes.
    if (context_) OSMesaDestroyContext(context_);
}

bool OsMesaYardstick::Create(uint32_t width, uint32_t height) {
    context_ = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
    if (!context_) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    // GL draws straight into pixels_, so the vector must not be resized while the context uses it.
    if (!OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_SHORT_5_6_5,
                           static_cast<GLsizei>(width), static_cast<GLsizei>(height))) {
        return false;
    }
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glEnable(GL_DEPTH_TEST);
    // Later passes draw the same triangles again, so equal depth has to pass.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    return true;
}

void OsMesaYardstick::UploadTextures() {
    OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_SHORT_5_6_5,
                      static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    std::vector<platform::SurfaceRef> all(textureSurfaces.begin(), textureSurfaces.end());
    // The list's first entry is a head and not a light, so walks start at its next.
    for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        for (uint32_t i = 0; light->isDynamic && i < light->dlmCount; ++i) {
            all.push_back(light->dlmSurfaces[i]);
        }
    }
    for (const platform::SurfaceRef& top : all) {
        // A surface found in several places is uploaded once. A second call adds new surfaces but
        // does not copy again those already in the map.
        if (!top || textures_.count(top.get())) continue;
        GLuint name;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        const bool alpha = top->format() == platform::PixelFormat::Argb4444();
        int level = 0;
        for (const platform::Surface* s = top.get(); s; s = s->NextMipLevel().get(), ++level) {
            // GL counts a row in pixels and pitch is in bytes, two to a pixel: a pitch of 512
            // gives 256. Without this, padded rows would come out skewed.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(s->pitch() / 2));
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, static_cast<GLsizei>(s->width()),
                         static_cast<GLsizei>(s->height()), 0, alpha ? GL_BGRA : GL_RGB,
                         alpha ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_SHORT_5_6_5,
                         s->bits());
        }
        // After three levels the counter stands at 3, so the last is 2. GL would otherwise expect
        // a chain down to 1x1 and treat a shorter one as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        level > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        textures_[top.get()] = name;
    }
}

// Gives 0 for a null surface or one never uploaded, which binds GL's default texture. The map's
// keys are bare addresses that keep no surface alive.
unsigned OsMesaYardstick::Texture(const platform::SurfaceRef& surface) const {
    const auto found = surface ? textures_.find(surface.get()) : textures_.end();
    return found == textures_.end() ? 0 : found->second;
}

// Serves as the whole unlit frame and as the last blended pass of a lit one; the caller's state
// makes the difference.
void OsMesaYardstick::DrawBasePass() {
    const Level& level = TheLevel();
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        const LevelObject& object = level.objects[1][i];
        glBindTexture(GL_TEXTURE_2D, Texture(textureSurfaces[object.textureIndex]));
        // Wrap and clamp are states of the texture object here, not of the stage.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        const Mesh& mesh = object.meshes[0];
        DrawMesh(mesh, &mesh.vertices[0].u, sizeof(MeshVertex));
    }
}

void OsMesaYardstick::DrawLightmapPass() {
    const Level& level = TheLevel();
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        const LevelObject& object = level.objects[1][i];
        // Objects of a kind without a lightmap leave neither colour nor depth in this pass.
        if (!KindHasLightmap(object.kind)) continue;
        glBindTexture(GL_TEXTURE_2D, Texture(textureSurfaces[object.lightmapIndex]));
        // Repeating would let linear filtering mix in texels from the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        DrawMesh(object.meshes[0], object.lightmapUVs.get(), sizeof(LightmapUV));
    }
}

void OsMesaYardstick::DrawDynamicPass() {
    const LevelObject* objects = TheLevel().objects[1].get();
    for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        if (!light->isDynamic || !LightTargetsUsable(*light)) continue;
        // The pulse colour tints the lightmap only because DrawFrame has set the environment to
        // modulate.
        Color(PulseColor(*light));
        for (uint32_t j = 0; j < light->targetObjectCount; ++j) {
            const LevelObject& object = objects[light->targetObjects[j]];
            const uint32_t lightmap = lightmapOfTexture[object.lightmapIndex];
            // The object's texture number gives its lightmap number, which gives the slot in this
            // light's own surfaces.
            glBindTexture(GL_TEXTURE_2D,
                          Texture(light->dlmSurfaces[light->dlmSlotOfLightmap[lightmap]]));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            DrawMesh(object.meshes[0], object.lightmapUVs.get(), sizeof(LightmapUV));
        }
    }
    glColor3ub(255, 255, 255);
}

void OsMesaYardstick::DrawMarkers() {
    // Stays off after the markers; DrawFrame turns it on again at the start of the next frame.
    glDisable(GL_TEXTURE_2D);
    for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        if (light != selectedLight) {
            Box(light->position, 0xFFFF00);
            continue;
        }
        Box(light->position, 0xFF0000);
        if (!showAxes) continue;
        const float* p = light->position;
        glBegin(GL_LINES);
        Color(0xFF0000);
        glVertex3f(p[0] - kAxisHalfLength, p[1], p[2]);
        glVertex3f(p[0] + kAxisHalfLength, p[1], p[2]);
        Color(0x00FF00);
        glVertex3f(p[0], p[1] - kAxisHalfLength, p[2]);
        glVertex3f(p[0], p[1] + kAxisHalfLength, p[2]);
        Color(0x0000FF);
        glVertex3f(p[0], p[1], p[2] - kAxisHalfLength);
        glVertex3f(p[0], p[1], p[2] + kAxisHalfLength);
        glEnd();
    }
    glColor3ub(255, 255, 255);
}

void OsMesaYardstick::DrawFrame(const platform::Matrix4& view,
                                const platform::Matrix4& projection) {
    OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_SHORT_5_6_5,
                      static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    // Our matrices take row vectors, which is GL's column-major layout read as it is; GL's
    // depth runs from -w to w where ours runs from 0 to w.
    const platform::Matrix4 depthToGl{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, -1, 1}}};
    // Depth becomes 2z - w: z = 0 goes to -w, z = w stays at w, and z = w/2 lands on 0.
    const platform::Matrix4 glProjection = platform::Multiply(projection, depthToGl);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&glProjection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&view.m[0][0]);
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (unlit) {
        DrawBasePass();
    } else {
        DrawLightmapPass();
        // Keeps the lightmap pass's depth as the reference for both blended passes.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Wireframe draws polygons as lines, which have an offset switch of their own.
        glEnable(GL_POLYGON_OFFSET_LINE);
        glBlendFunc(GL_ONE, GL_ONE);
        glPolygonOffset(0.0f, kDynamicLightmapBias);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        DrawDynamicPass();
        if (!lightmapsOnly) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            // Source times destination is added twice, giving 2 x base x light: a light of 0.5
            // leaves the base texture as it is, and 0.25 halves it.
            glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
            glPolygonOffset(0.0f, kBaseTextureBias);
            DrawBasePass();
        }
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        // glClear obeys the depth mask too, so leaving it off would keep this frame's depth in the
        // next.
        glDepthMask(GL_TRUE);
    }
    DrawMarkers();
    // Waits for all drawing to end, so a caller's timing covers the whole frame.
    glFinish();
}
