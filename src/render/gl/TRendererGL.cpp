// TRendererGL: OpenGL state, page textures and their staging buffers, textured quads, shapes,
// screen grabs and the video surface.
#include "render/gl/TRendererGL.h"

#include "render/picture/TTexture.h"
#include "render/picture/TTexturePage.h"

#include <GL/glew.h>
#include <GL/glxew.h>

#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <new>

// One page texture: the OpenGL texture of a texture page and the staging buffer last given to it.
class TPageTexture
{
public:
    // The buffer this page was last handed. Another page may have taken it over since, so callers
    // check Holds before trusting it.
    TStagingBuffer* stagingBuffer = nullptr;
    GLuint textureName = 0;
    int width = 0;
    int height = 0;
    // Either 3 or 4: CreatePageTexture refuses any other count, and Flush uploads nothing for one.
    int bytesPerTexel = 0;
};

// The pixels of one page being assembled before they are uploaded.
struct TStagingBuffer
{
    // Room for a kPageSize-square page at four bytes per texel, so the same buffers serve both RGB
    // and RGBA pages.
    static constexpr size_t kBytes = size_t{TTexturePage::kPageSize} * TTexturePage::kPageSize * 4;

    // The trailing () zero-fills the pixels, so a buffer that has never been written uploads
    // black, fully transparent texels.
    std::unique_ptr<uint8_t[]> pixels{new uint8_t[kBytes]()};
    // Set when the pixels have changed since the last upload; Flush clears it.
    bool dirty = false;
    GLuint textureName = 0;
    TPageTexture* pageTexture = nullptr;

    // Both the page's address and its GL name must match. A buffer that has gone to another page,
    // or whose page now has a different name, is therefore not taken for this page's.
    bool Holds(const TPageTexture& page) const { return pageTexture == &page && textureName == page.textureName; }
};

// One video surface: a square texture with its blue-green-red buffer, where the frame lands on
// screen (left..bottom, in drawing pixels), and how far into the texture the frame reaches
// (rightCoordinate, bottomCoordinate).
struct TRendererGL::TVideoSurface
{
    std::unique_ptr<uint8_t[]> bits;
    int frameWidth = 0;
    int frameHeight = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    float rightCoordinate = 0;
    float bottomCoordinate = 0;
    int textureSize = 0;
    GLuint texture = 0;
};

namespace
{
void SetGLColour(int colour, float alpha)
{
    // The colour is 0x00BBGGRR, so the low byte is red. Alpha is clamped and scaled, so 0.5 gives
    // 127 after truncation. The -1 that DrawTexture uses for untinted sets all three bytes to 255,
    // which is white.
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    glColor4ub(static_cast<GLubyte>(colour & 0xFF), static_cast<GLubyte>((colour >> 8) & 0xFF),
               static_cast<GLubyte>((colour >> 16) & 0xFF), static_cast<GLubyte>(clamped * 255.0f));
}

GLenum FormatOf(int bytesPerTexel)
{
    // Any count other than 3 is treated as four bytes; callers check for 3 or 4 first.
    return bytesPerTexel == 3 ? GL_RGB : GL_RGBA;
}

// Copies one picture row into a page row, repeating the first pixel in front (left border) and
// the last one behind (right border) as the flags ask.
void CopyPieceRow(uint8_t* destination, const uint8_t* source, int width, int bytesPerPixel, uint8_t flags)
{
    const size_t pixel = static_cast<size_t>(bytesPerPixel);
    // width counts the border columns. With both borders and a width of 10, page columns 1..8 get
    // source pixels 0..7, column 0 repeats pixel 0 and column 9 repeats pixel 7.
    if ((flags & eBorderLeft) && (flags & eBorderRight))
    {
        std::memcpy(destination, source, pixel);
        std::memcpy(destination + pixel, source, pixel * static_cast<size_t>(width - 2));
        std::memcpy(destination + pixel * static_cast<size_t>(width - 1), source + pixel * static_cast<size_t>(width - 3),
                    pixel);
    }
    else if (flags & eBorderLeft)
    {
        // Left border only: the first pixel is written twice, then width - 1 source pixels follow.
        std::memcpy(destination, source, pixel);
        std::memcpy(destination + pixel, source, pixel * static_cast<size_t>(width - 1));
    }
    else
    {
        std::memcpy(destination, source, pixel * static_cast<size_t>(width));
    }
}

// The smallest power of two from 4 up that is not below length.
int PowerOfTwoAtLeast(int length)
{
    // Starts at 4, so any length up to 4 gives 4. A length of 300 goes 4, 8, ... 256, 512 and
    // gives 512.
    int size = 4;
    while (size < length)
        size *= 2;
    return size;
}
} // namespace

// Every ring buffer and the spare allocate and zero kBytes up front.
TRendererGL::TRendererGL(TPresentFunction swap)
    : fSwap(std::move(swap))
    , fRing(new TStagingBuffer[kRingSize])
    , fSpare(std::make_unique<TStagingBuffer>())
    , fRingIndex(0)
    , fMaxTextureSize(0)
    , fClearRed(0)
    , fClearGreen(0)
    , fClearBlue(0)
{
    // New images adopt red-green-blue channels and top-down rows.
    SetPixelFormat(true, false);
}

TRendererGL::~TRendererGL()
{
    // Releases the screen image, then the video surface if one exists, then the page textures. The
    // last step must come before the base destructor deletes the page records.
    ClearScreenImage();
    if (fVideo)
        DestroyVideoSurface();
    ReleasePageTextures();
}

void TRendererGL::SetTarget(TPresentFunction present, const wxPoint& clientSize)
{
    // A present function set here is preferred by Present over the swap given to the constructor.
    fTargetPresent = std::move(present);
    // Only records the screen size; SetViewport sets it again from the drawing size.
    SetScreenSize(clientSize.x, clientSize.y);
}

bool TRendererGL::Init(const wxPoint& size)
{
    // Read before glewInit. The value bounds the video frames that CreateVideoSurface accepts, and
    // it stays 0 until Init runs.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &fMaxTextureSize);
    const GLenum status = glewInit();
    if (status != GLEW_OK)
    {
        wxLogError("GLEW initialization error: ");
        wxLogError("%s", reinterpret_cast<const char*>(glewGetErrorString(status)));
        return false;
    }
    // A swap interval of 1 ties buffer swaps to the display refresh. The first of the three GLX
    // extensions that is present is used; with none, the interval is left as it was.
    if (GLXEW_MESA_swap_control)
        glXSwapIntervalMESA(1);
    else if (GLXEW_SGI_swap_control)
        glXSwapIntervalSGI(1);
    else if (GLXEW_EXT_swap_control)
        glXSwapIntervalEXT(glXGetCurrentDisplay(), glXGetCurrentDrawable(), 1);
    // Resets the clear colour to black, so a colour set before Init is dropped. SetViewport then
    // applies it.
    fClearRed = fClearGreen = fClearBlue = 0;
    SetViewport(size);
    return true;
}

void TRendererGL::SetClearColour(int colour)
{
    // Stored so that SetViewport can apply the colour again. For example, 0x00FF0000 gives blue
    // 1.0 with red and green at 0.
    fClearRed = static_cast<float>(colour & 0xFF) / 255.0f;
    fClearGreen = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    fClearBlue = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    glClearColor(fClearRed, fClearGreen, fClearBlue, 1.0f);
}

void TRendererGL::SetViewport(const wxPoint& size)
{
    // The screen size is stored first because GetWindowSize falls back to the drawing size when no
    // other window size was given.
    SetScreenSize(size.x, size.y);
    const wxPoint window = GetWindowSize();
    // The viewport covers the window while the projection spans the drawing size, so a doubled
    // window scales every drawn pixel up.
    glViewport(0, 0, window.x, window.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are given as size.y and 0, so y = 0 is the top edge and y grows downwards.
    glOrtho(0, size.x, size.y, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_FLAT);
    glDisable(GL_DEPTH_TEST);
    glClearColor(fClearRed, fClearGreen, fClearBlue, 1.0f);
    // Texturing stays on as the default state. Each shape method turns it off for its own
    // primitives and back on afterwards.
    glEnable(GL_TEXTURE_2D);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    // Rows of RGB pages and grabs are not padded to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void TRendererGL::SetWindowSize(const wxPoint& size)
{
    // Only the viewport follows the window. The projection from SetViewport stays, so drawing
    // coordinates still mean drawing pixels.
    TRenderer::SetWindowSize(size);
    const wxPoint window = GetWindowSize();
    glViewport(0, 0, window.x, window.y);
}

void TRendererGL::Clear()
{
    glClear(GL_COLOR_BUFFER_BIT);
}

void TRendererGL::Present()
{
    // If neither function is set, nothing is shown.
    if (fTargetPresent)
        fTargetPresent();
    else if (fSwap)
        fSwap();
}

bool TRendererGL::CreatePageTexture(int width, int height, int bytesPerTexel, TPageTexture*& pageTexture)
{
    // The pointer is null on every failure; on success the caller owns the new record.
    pageTexture = nullptr;
    if (bytesPerTexel != 3 && bytesPerTexel != 4)
    {
        wxLogError("Unsupported texture format. Bytes per texel: %d", bytesPerTexel);
        return false;
    }
    auto page = std::make_unique<TPageTexture>();
    glGenTextures(1, &page->textureName);
    glBindTexture(GL_TEXTURE_2D, page->textureName);
    // The filters come from the settings current at this moment, so SetTextureFilters affects only
    // pages made later.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GetMinificationFilter() == 0 ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GetMagnificationFilter() == 0 ? GL_LINEAR : GL_NEAREST);
    // Edge clamping keeps sampling near a page's border from wrapping round to the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // No texel storage exists yet; the first Flush to this name defines it with glTexImage2D.
    page->width = width;
    page->height = height;
    page->bytesPerTexel = bytesPerTexel;
    pageTexture = page.release();
    return true;
}

void TRendererGL::DeletePageTexture(TPageTexture*& pageTexture)
{
    // Null is ignored. Only the page's own buffer and the spare need checking: StagingBufferFor
    // hands a page a new ring buffer only once its old one belongs to another page.
    if (!pageTexture)
        return;
    // A buffer still holding the page must never upload into the deleted (and reusable) name.
    for (TStagingBuffer* buffer : {pageTexture->stagingBuffer, fSpare.get()})
    {
        if (buffer && buffer->Holds(*pageTexture))
        {
            buffer->dirty = false;
            buffer->pageTexture = nullptr;
            buffer->textureName = 0;
        }
    }
    glDeleteTextures(1, &pageTexture->textureName);
    delete pageTexture;
    pageTexture = nullptr;
}

void TRendererGL::Flush(TStagingBuffer& buffer)
{
    // A buffer with no owner only loses its dirty mark.
    if (buffer.pageTexture)
    {
        const TPageTexture& page = *buffer.pageTexture;
        if (page.bytesPerTexel == 3 || page.bytesPerTexel == 4)
        {
            const GLenum format = FormatOf(page.bytesPerTexel);
            glBindTexture(GL_TEXTURE_2D, buffer.textureName);
            // Re-specifies the whole level from the buffer, whose rows are page.width *
            // bytesPerTexel bytes (unpack alignment 1). Everything outside the changed pieces must
            // therefore already be in the buffer.
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), page.width, page.height, 0, format,
                         GL_UNSIGNED_BYTE, buffer.pixels.get());
        }
    }
    buffer.dirty = false;
}

TStagingBuffer& TRendererGL::StagingBufferFor(TPageTexture& page, bool& readBack)
{
    readBack = false;
    TStagingBuffer* buffer = page.stagingBuffer;
    // The page's buffer is still its own, so it is reused without a read back.
    if (buffer && buffer->Holds(page))
        return *buffer;
    // Round robin: the buffer handed out longest ago goes to this page, uploaded first if needed.
    readBack = page.stagingBuffer != nullptr;
    buffer = &fRing[static_cast<size_t>(fRingIndex)];
    page.stagingBuffer = buffer;
    // The buffer's previous page gets its pending pixels uploaded before the buffer is taken over.
    if (buffer->dirty)
        Flush(*buffer);
    fRingIndex = (fRingIndex + 1) % kRingSize;
    buffer->textureName = page.textureName;
    buffer->pageTexture = &page;
    // A page that has never been buffered starts from zeros over its whole width * height * 4
    // bytes.
    if (!readBack)
        std::memset(buffer->pixels.get(), 0, static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4);
    return *buffer;
}

bool TRendererGL::CreateTexture(TTexture*& texture, const unsigned char* pixels, int width, int height,
                                int bytesPerPixel, int stride, bool edgeBorders, bool ownPage)
{
    // The handle exists before any check, so the caller has one to delete on every failure.
    texture = new TTexture;
    if (!pixels || width < 1 || height < 1 || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        int64_t{stride} < int64_t{width} * bytesPerPixel)
    {
        wxLogError("TRendererGL::CreateTexture: invalid picture (%d x %d, %d bytes per pixel, stride %d)", width,
                   height, bytesPerPixel, stride);
        return false;
    }
    if (!LayoutTexture(width, height, bytesPerPixel, *texture, edgeBorders, ownPage))
        return false;

    const size_t pixel = static_cast<size_t>(bytesPerPixel);
    for (const TTexturePiece& piece : texture->GetPieces())
    {
        TTexturePage* texturePage = TTexturePage::GetPage(piece.pageIndex);
        TPageTexture& page = *texturePage->GetPageTexture();
        const int w = piece.place.GetWidth();
        const int h = piece.place.GetHeight();

        TStagingBuffer* buffer = nullptr;
        bool readBack = false;
        // A piece that fills a whole page goes through the spare and is uploaded at once below.
        // This leaves the ring buffers, and the edits they hold for other pages, alone.
        if (w == TTexturePage::kPageSize && h == TTexturePage::kPageSize)
        {
            buffer = fSpare.get();
            buffer->textureName = page.textureName;
            buffer->pageTexture = &page;
        }
        else
        {
            buffer = &StagingBufferFor(page, readBack);
        }
        buffer->dirty = true;
        if (readBack)
        {
            glBindTexture(GL_TEXTURE_2D, page.textureName);
            glGetTexImage(GL_TEXTURE_2D, 0, FormatOf(bytesPerPixel), GL_UNSIGNED_BYTE, buffer->pixels.get());
        }

        const size_t pageStride = static_cast<size_t>(page.width) * pixel;
        // place includes the border rows. With a place 34 rows high and both top and bottom
        // borders, 32 source rows go to page rows top + 1 .. top + 32. Row top then copies the
        // first of them and row top + 33 the last.
        int row = piece.place.GetTop();
        int rows = h;
        if (piece.borderFlags & eBorderTop)
        {
            ++row;
            --rows;
        }
        if (piece.borderFlags & eBorderBottom)
            --rows;
        uint8_t* const firstRow =
            buffer->pixels.get() + static_cast<size_t>(row) * pageStride + static_cast<size_t>(piece.place.GetLeft()) * pixel;
        const uint8_t* source = pixels + static_cast<size_t>(piece.source.GetTop()) * static_cast<size_t>(stride) +
                                static_cast<size_t>(piece.source.GetLeft()) * pixel;
        uint8_t* destination = firstRow;
        for (int i = 0; i < rows; ++i)
        {
            // w is the full place width with the border columns included, as CopyPieceRow expects.
            CopyPieceRow(destination, source, w, bytesPerPixel, piece.borderFlags);
            destination += pageStride;
            source += stride;
        }
        const size_t rowBytes = static_cast<size_t>(w) * pixel;
        if (piece.borderFlags & eBorderTop)
            std::memcpy(firstRow - pageStride, firstRow, rowBytes);
        // After the loop, destination is one row past the last copied row. The rows > 0 test keeps
        // it from copying the row above the piece.
        if ((piece.borderFlags & eBorderBottom) && rows > 0)
            std::memcpy(destination, destination - pageStride, rowBytes);

        // The spare's contents are uploaded now, because the next whole-page piece overwrites the
        // spare.
        if (buffer == fSpare.get())
            Flush(*buffer);
    }
    return true;
}

void TRendererGL::BindPageTexture(TPageTexture& page)
{
    // Pieces written since the last upload reach the texture before drawing. A buffer that another
    // page has taken over is not flushed for this one.
    if (page.stagingBuffer && page.stagingBuffer->Holds(page) && page.stagingBuffer->dirty)
        Flush(*page.stagingBuffer);
    glBindTexture(GL_TEXTURE_2D, page.textureName);
}

// Each piece's part of the picture is clipped to source, mapped linearly into destination and
// drawn as one quad. For example, with source (0,0,100,100) and destination (10,10,200,200), a
// piece clipped to x 64..99 gets x0 = 10 + 64 / 100 * 200 = 138 and x1 = 210.
void TRendererGL::DrawTexture(TTexture* texture, const wxRect& source, const wxRect& destination, float alpha,
                              const int& colour)
{
    // An empty source would divide by zero below.
    if (!texture || source.width <= 0 || source.height <= 0)
        return;
    // Colour and alpha are set once and apply to every piece's quad.
    SetGLColour(colour, alpha);
    const float sw = static_cast<float>(source.width), sh = static_cast<float>(source.height);
    const float dw = static_cast<float>(destination.width), dh = static_cast<float>(destination.height);
    for (const TTexturePiece& piece : texture->GetPieces())
    {
        const TTexturePage* texturePage = TTexturePage::GetPage(piece.pageIndex);
        if (!texturePage || !texturePage->GetPageTexture())
            continue;
        TPageTexture& page = *texturePage->GetPageTexture();
        wxRect pieceRect, c;
        piece.source.ToWxRect(pieceRect);
        // Pieces for which ClipRect reports no overlap with source are skipped.
        if (!ClipRect(c, pieceRect, source))
            continue;
        const float x0 = static_cast<float>(destination.x) + static_cast<float>(c.x - source.x) / sw * dw;
        const float y0 = static_cast<float>(destination.y) + static_cast<float>(c.y - source.y) / sh * dh;
        const float x1 = static_cast<float>(destination.x) + static_cast<float>(c.x + c.width - source.x) / sw * dw;
        const float y1 = static_cast<float>(destination.y) + static_cast<float>(c.y + c.height - source.y) / sh * dh;
        // c becomes relative to the piece. Adding the border (one texel when present) and the
        // piece's page offset gives texel positions, which are then divided by the page size.
        c.Offset(-piece.source.GetLeft(), -piece.source.GetTop());
        const float leftBorder = (piece.borderFlags & eBorderLeft) ? 1.0f : 0.0f;
        const float topBorder = (piece.borderFlags & eBorderTop) ? 1.0f : 0.0f;
        const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        const float s0 = (static_cast<float>(c.x) + leftBorder + piece.pageX) / pw;
        const float s1 = (static_cast<float>(c.x + c.width) + leftBorder + piece.pageX) / pw;
        const float t0 = (static_cast<float>(c.y) + topBorder + piece.pageY) / ph;
        const float t1 = (static_cast<float>(c.y + c.height) + topBorder + piece.pageY) / ph;

        // Binding happens per piece, since the pieces may lie on different pages.
        BindPageTexture(page);
        glBegin(GL_QUADS);
        glTexCoord2f(s0, t0);
        glVertex2f(x0, y0);
        glTexCoord2f(s1, t0);
        glVertex2f(x1, y0);
        glTexCoord2f(s1, t1);
        glVertex2f(x1, y1);
        glTexCoord2f(s0, t1);
        glVertex2f(x0, y1);
        glEnd();
    }
}

bool TRendererGL::GrabScreenToTexture(TTexture*& texture)
{
    texture = nullptr;
    // The grab uses the window size, so a doubled window gives a texture twice the drawing size
    // per side.
    const int width = GetWindowSize().x, height = GetWindowSize().y;
    if (width < 1 || height < 1)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(height)]);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
    if (!image || !row)
        return false;
    glReadBuffer(GL_BACK);
    // Three bytes per pixel with pack alignment 1 (set in SetViewport) makes each row exactly
    // width * 3 bytes.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.get());
    // OpenGL reads bottom-up; textures are top-down.
    for (int i = 0; i < height / 2; ++i)
    {
        // There are height / 2 swaps; the middle row of an odd height stays where it is.
        uint8_t* top = image.get() + static_cast<size_t>(i) * rowBytes;
        uint8_t* bottom = image.get() + static_cast<size_t>(height - 1 - i) * rowBytes;
        std::memcpy(row.get(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.get(), rowBytes);
    }
    if (CreateTexture(texture, image.get(), width, height, 3, width * 3, false, false))
        return true;
    // On failure, the handle that CreateTexture left behind is deleted and texture is nulled.
    if (texture)
        DeleteTexture(texture);
    return false;
}

void TRendererGL::SetLineStyle(bool stipple, bool smooth, float width, int stippleFactor, int stipplePattern)
{
    if (stipple)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
    if (smooth)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
    glLineWidth(width);
    // The cast keeps the low 16 bits of stipplePattern. Factor and pattern are set even with
    // stippling off, and take effect once it is turned on.
    glLineStipple(stippleFactor, static_cast<GLushort>(stipplePattern));
}

void TRendererGL::FillRect(const wxRect& rect, int colour, float alpha)
{
    SetGLColour(colour, alpha);
    // Texturing is off so the quad takes the plain colour; it is turned back on for textured
    // drawing.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // Integer corners at x and x + width cover columns x .. x + width - 1.
    glVertex2i(rect.x, rect.y);
    glVertex2i(rect.x + rect.width, rect.y);
    glVertex2i(rect.x + rect.width, rect.y + rect.height);
    glVertex2i(rect.x, rect.y + rect.height);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void TRendererGL::DrawRect(const wxRect& rect, int colour, float alpha)
{
    // Half-pixel offsets put the line on pixel centres. GetRight is x + width - 1, so rect
    // (10,10,5,5) is outlined through pixels 10 to 14, drawn at 10.5 .. 14.5.
    const float left = static_cast<float>(rect.x) + 0.5f, top = static_cast<float>(rect.y) + 0.5f;
    const float right = static_cast<float>(rect.GetRight()) + 0.5f, bottom = static_cast<float>(rect.GetBottom()) + 0.5f;
    SetGLColour(colour, alpha);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINE_LOOP);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void TRendererGL::DrawLine(const wxPoint& from, const wxPoint& to, int colour, float alpha)
{
    SetGLColour(colour, alpha);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    // Uses the same half-pixel offset as DrawRect, so integer end points land on pixel centres.
    glVertex2f(static_cast<float>(from.x) + 0.5f, static_cast<float>(from.y) + 0.5f);
    glVertex2f(static_cast<float>(to.x) + 0.5f, static_cast<float>(to.y) + 0.5f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void TRendererGL::DrawLineRuns(const TPointList& points, unsigned mode, int colour, float alpha)
{
    SetGLColour(colour, alpha);
    glDisable(GL_TEXTURE_2D);
    // mode is GL_LINE_STRIP or GL_LINE_LOOP, as passed by the two callers.
    glBegin(mode);
    for (const wxPoint& point : points)
    {
        // A dividing point closes the current primitive and opens another. So A B, divider, C D
        // draws two runs with no line from B to C, and with GL_LINE_LOOP each run is closed on
        // itself.
        if (point == kDividingPoint)
        {
            glEnd();
            glBegin(mode);
            continue;
        }
        glVertex2f(static_cast<float>(point.x) + 0.5f, static_cast<float>(point.y) + 0.5f);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void TRendererGL::DrawPolyline(const TPointList& points, int colour, float alpha)
{
    DrawLineRuns(points, GL_LINE_STRIP, colour, alpha);
}

void TRendererGL::DrawPolygon(const TPointList& points, int colour, float alpha)
{
    DrawLineRuns(points, GL_LINE_LOOP, colour, alpha);
}

TImage* TRendererGL::GrabScreenToImage()
{
    // The old image is released first, so on any failure the returned image (never null) is empty.
    ClearScreenImage();
    const int width = GetWindowSize().x, height = GetWindowSize().y;
    if (width < 1 || height < 1)
        return &fScreenImage;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[static_cast<size_t>(width) * 4 * static_cast<size_t>(height)]);
    if (!pixels)
        return &fScreenImage;
    glReadBuffer(GL_BACK);
    // Reads four bytes per pixel in OpenGL's bottom-up row order. Ownership of the pixel buffer
    // then passes to fScreenImage.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    fScreenImage.Adopt(std::move(pixels), width, height, true, true, true);
    return &fScreenImage;
}

TImage* TRendererGL::GetScreenImage()
{
    return &fScreenImage;
}

void TRendererGL::ClearScreenImage()
{
    fScreenImage.Release();
}

bool TRendererGL::CreateVideoSurface(unsigned char*& bits, wxPoint& size, bool fit)
{
    bits = nullptr;
    // Any previous surface is destroyed first, even if this call then fails.
    if (fVideo)
        DestroyVideoSurface();
    const int frameWidth = size.x, frameHeight = size.y;
    // Frames with a side larger than fMaxTextureSize are refused. Before Init that value is 0, so
    // every frame is refused.
    if (frameWidth < 1 || frameHeight < 1 || frameWidth > fMaxTextureSize || frameHeight > fMaxTextureSize)
    {
        wxLogError("Video frames of %d x %d pixels cannot be shown (the largest texture is %d pixels wide)",
                   frameWidth, frameHeight, fMaxTextureSize);
        return false;
    }
    auto video = std::make_unique<TVideoSurface>();
    video->frameWidth = frameWidth;
    video->frameHeight = frameHeight;
    // A square power of two covering both sides, capped at the largest texture. A 640 x 360 frame
    // gives max(1024, 512) = 1024, and size comes back as 1024 x 1024.
    video->textureSize =
        std::min(std::max(PowerOfTwoAtLeast(frameWidth), PowerOfTwoAtLeast(frameHeight)), fMaxTextureSize);
    const int textureSize = video->textureSize;
    size = wxPoint(textureSize, textureSize);

    const float screenWidth = static_cast<float>(GetScreenWidth()), screenHeight = static_cast<float>(GetScreenHeight());
    const float fw = static_cast<float>(frameWidth), fh = static_cast<float>(frameHeight);
    if (fit)
    {
        // d is the frame's height when scaled to the screen's width. A 640 x 360 frame on an 800 x
        // 600 screen gives d = 450, which fits, so top = 75, bottom = 525 at full width.
        const float d = fh * (screenWidth / fw);
        if (d <= screenHeight)
        {
            video->left = 0;
            video->right = screenWidth;
            video->top = (screenHeight - d) / 2;
            video->bottom = screenHeight - video->top;
        }
        else
        {
            // The scaled frame is too tall, so its height is fitted and it is centred
            // horizontally. A 480 x 640 frame on 800 x 600 gives e = (800 - 450) / 2 = 175, so
            // left is 175 and right is 625.
            const float e = (screenWidth - fw * (screenHeight / fh)) / 2;
            video->left = e;
            video->right = screenWidth - e;
            video->top = 0;
            video->bottom = screenHeight;
        }
    }
    else
    {
        // Integer halves centre the frame at its own size. A screen width of 800 and a frame width
        // of 641 give left = 400 - 320 = 80 and right = 721.
        video->left = static_cast<float>((GetScreenWidth() >> 1) - (frameWidth >> 1));
        video->right = video->left + fw;
        video->top = static_cast<float>((GetScreenHeight() >> 1) - (frameHeight >> 1));
        video->bottom = video->top + fh;
    }
    // The frame spans s from 0 to rightCoordinate. Its rows end at the texture's last row, so t
    // runs from 1 down to bottomCoordinate; 360 rows in 1024 give about 0.648.
    video->rightCoordinate = fw / static_cast<float>(textureSize);
    video->bottomCoordinate = 1.0f - fh / static_cast<float>(textureSize);

    const size_t bytes = static_cast<size_t>(textureSize) * static_cast<size_t>(textureSize) * 3;
    // Zeroed so the unused area is black. On allocation failure the call returns false, bits stays
    // null and no surface is kept.
    video->bits.reset(new (std::nothrow) uint8_t[bytes]());
    if (!video->bits)
        return false;

    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, &video->texture);
    glBindTexture(GL_TEXTURE_2D, video->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Defines the whole square once; DrawVideoFrame then replaces its contents each frame with
    // glTexSubImage2D.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureSize, textureSize, 0, GL_BGR, GL_UNSIGNED_BYTE, video->bits.get());
    // bits stays valid while fVideo owns it, until DestroyVideoSurface or the next
    // CreateVideoSurface.
    bits = video->bits.get();
    fVideo = std::move(video);
    return true;
}

void TRendererGL::DrawVideoFrame()
{
    if (!fVideo)
        return;
    const TVideoSurface& video = *fVideo;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, video.texture);
    // The whole square is uploaded on every call, whatever part of it the frame uses.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, video.textureSize, video.textureSize, GL_BGR, GL_UNSIGNED_BYTE,
                    video.bits.get());
    Clear();
    // Opaque white, so the frame is drawn without a tint.
    glColor4ub(255, 255, 255, 255);
    // The buffer's rows are bottom-up: texture row 1 is the frame's top row.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(video.left, video.top);
    glTexCoord2f(video.rightCoordinate, 1);
    glVertex2f(video.right, video.top);
    glTexCoord2f(video.rightCoordinate, video.bottomCoordinate);
    glVertex2f(video.right, video.bottom);
    glTexCoord2f(0, video.bottomCoordinate);
    glVertex2f(video.left, video.bottom);
    glEnd();
    Present();
}

void TRendererGL::DestroyVideoSurface()
{
    if (!fVideo)
        return;
    // Frees the texture name, then the buffer, so a bits pointer handed out earlier is no longer
    // valid.
    glDeleteTextures(1, &fVideo->texture);
    fVideo.reset();
}
