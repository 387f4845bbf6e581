// TRendererGL particle drawing: the particle system's camera, the per-emitter texture and blending
// state, and the emitters' particles as vertex-array quads and lines or two-tile multitexture quads.
#include "render/gl/TRendererGL.h"

#include "render/particles/TMatrix4.h"
#include "render/particles/TParticleEmitter.h"
#include "render/particles/TParticleSystem.h"
#include "render/picture/TTexture.h"
#include "render/picture/TTexturePage.h"

#include <GL/glew.h>

#include <cmath>

namespace
{
// Colour and alpha of the active texture unit: source0 times source1.
void SetCombineModulate(GLint source0, GLint source1)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, source0);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, source1);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, source0);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, source1);
}

// Near and far planes of the particle camera's perspective.
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000.0f;

// Hands a row-major matrix to OpenGL, which reads columns.
void LoadRowMajor(const TMatrix4& matrix)
{
    TMatrix4 columns = matrix;
    columns.Transpose();
    glLoadMatrixf(columns.m);
}

// The page a texture is drawn from: that of its first piece; null without pieces or page texture.
TTexturePage* PageOf(const TTexture* texture)
{
    if (!texture || texture->GetPieces().empty())
        return nullptr;
    TTexturePage* page = TTexturePage::GetPage(texture->GetPieces().front().pageIndex);
    return page && page->GetPageTexture() ? page : nullptr;
}

void SetBlending(int materialMode)
{
    switch (materialMode)
    {
    case TParticleEmitter::eAdditiveBlend:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case TParticleEmitter::eScreenBlend:
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
        break;
    default:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

// Unit 0 mixes the two tiles (unit 0's and unit 1's) by the environment colour; unit 1 tints the
// mix with the particle colour.
void SetBlendedTileCombiners()
{
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_INTERPOLATE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_CONSTANT_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_INTERPOLATE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA_ARB, GL_CONSTANT_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA_ARB, GL_SRC_ALPHA);

    glActiveTextureARB(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    // The previous unit's mix, not this unit's own texture, is what the particle colour tints.
    SetCombineModulate(GL_PREVIOUS_ARB, GL_PRIMARY_COLOR_ARB);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}
} // namespace

bool TRendererGL::DrawParticleSystem(TParticleSystem& system)
{
    fProjectionMode = eNoProjection;
    const TVector3& camera = system.GetCameraPosition();
    const float zoom = system.GetCameraZoom();
    // The camera comes from game data: one on or behind the particles' plane, or without a zoom,
    // sees nothing, and its projection would divide by zero.
    if (!std::isfinite(camera.x) || !std::isfinite(camera.y) || !std::isfinite(camera.z) || !std::isfinite(zoom) ||
        camera.z >= 0 || zoom <= 0)
        return true;
    fParticleCamera = camera;
    fParticleZoom = zoom;
    const bool drawn = TRenderer::DrawParticleSystem(system);
    // An emitter drawn on its own is seen through the default camera.
    fParticleCamera = TVector3(0, 0, TParticleSystem::kDefaultCameraZ);
    fParticleZoom = TParticleSystem::kDefaultCameraZoom;
    return drawn;
}

void TRendererGL::SetProjection(int mode)
{
    const float width = static_cast<float>(GetScreenWidth());
    const float height = static_cast<float>(GetScreenHeight());
    if (mode == eFlatProjection)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    else if (mode == eParticleProjection)
    {
        // w = -camera z * z + w: the farther a particle, the smaller it is drawn. At depth 0 a unit
        // is height / (2 * zoom * -camera z) pixels, the scale by which the engine turns the
        // scroll position into the camera's x and y.
        glMatrixMode(GL_PROJECTION);
        LoadRowMajor(TMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -fParticleCamera.z, 1));
        glMatrixMode(GL_MODELVIEW);
        TMatrix4 perspective;
        perspective.SetPerspective(kNearPlane, kFarPlane, fParticleZoom);
        // Scale and its inverse translation to the screen reduce to (h / w, 1, 1, 1): the aspect
        // correction, so that a unit is as wide as it is high.
        const TMatrix4 scale(height / 4, 0, 0, 0, 0, -height / 4, 0, 0, 0, 0, 1, 0, width / 4, height / 4, 0, 1);
        const TMatrix4 toScreen(4 / width, 0, 0, 0, 0, -4 / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);
        LoadRowMajor((scale * toScreen) * perspective);
        glTranslatef(-fParticleCamera.x, -fParticleCamera.y, 0);
    }
    else
    {
        return;
    }
    fProjectionMode = mode;
}

bool TRendererGL::SetupParticleState(const TParticleEmitter& emitter, TTexture* texture, bool& textured)
{
    textured = false;
    const int type = emitter.GetParticleType();
    TTexturePage* page = type != TParticleEmitter::eLineSegments ? PageOf(texture) : nullptr;
    if (page)
    {
        if (type == TParticleEmitter::eBlendedTiles && !GLEW_ARB_multitexture)
            return false;
        glEnable(GL_TEXTURE_2D);
        BindPageTexture(*page->GetPageTexture());
        textured = true;
        if (type == TParticleEmitter::eBlendedTiles)
        {
            // The tile sheet is bound on both units; unit 1 reads neighbouring tiles smoothly.
            glActiveTextureARB(GL_TEXTURE1_ARB);
            glEnable(GL_TEXTURE_2D);
            BindPageTexture(*page->GetPageTexture());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            SetBlendedTileCombiners();
        }
    }
    else
    {
        glDisable(GL_TEXTURE_2D);
    }
    SetBlending(emitter.GetMaterialMode());
    return true;
}

void TRendererGL::RestoreParticleState()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (GLEW_ARB_multitexture)
    {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        SetCombineModulate(GL_TEXTURE, GL_PREVIOUS_ARB);
    }
    // On with or without the extension: every other drawing call expects texturing on.
    glEnable(GL_TEXTURE_2D);
}

bool TRendererGL::DrawParticles(TParticleEmitter& emitter, TTexture* texture)
{
    if (emitter.GetCount() == 0)
        return true;
    GLfloat savedModelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelView);
    SetProjection(eParticleProjection);
    bool textured = false;
    const bool ready = SetupParticleState(emitter, texture, textured);
    if (ready)
        DrawParticleVertices(emitter, texture, textured);
    SetProjection(eFlatProjection);
    RestoreParticleState();
    glLoadMatrixf(savedModelView);
    return ready;
}

void TRendererGL::DrawParticleVertices(TParticleEmitter& emitter, const TTexture* texture, bool textured)
{
    if (textured)
    {
        const TTexturePage& page = *PageOf(texture);
        const float tileWidth = page.GetWidth() / static_cast<float>(emitter.GetTilesX());
        const float tileHeight = page.GetHeight() / static_cast<float>(emitter.GetTilesY());
        emitter.SetTileAspect(tileWidth / tileHeight);
    }
    fParticleVertices.Build(emitter);

    const auto& quads = fParticleVertices.GetQuadVertices();
    const auto& lines = fParticleVertices.GetLineVertices();
    if (!quads.empty())
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TParticleVertex), quads.front().colour);
        glVertexPointer(3, GL_FLOAT, sizeof(TParticleVertex), &quads.front().x);
        if (textured)
        {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(TParticleVertex), &quads.front().s);
        }
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(quads.size()));
    }
    else if (!lines.empty())
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TParticleLineVertex), lines.front().colour);
        glVertexPointer(3, GL_FLOAT, sizeof(TParticleLineVertex), &lines.front().x);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);

    for (const TParticleBlendedQuad& quad : fParticleVertices.GetBlendedQuads())
    {
        if (textured)
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, quad.blendColour);
        glColor4ubv(quad.colour);
        glBegin(GL_QUADS);
        for (const TParticleBlendedQuad::Corner& corner : quad.corners)
        {
            if (textured)
            {
                glMultiTexCoord2fARB(GL_TEXTURE0_ARB, corner.s0, corner.t0);
                glMultiTexCoord2fARB(GL_TEXTURE1_ARB, corner.s1, corner.t1);
            }
            glVertex3f(corner.x, corner.y, corner.z);
        }
        glEnd();
    }
}
