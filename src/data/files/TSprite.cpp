// TSprite: a picture reference value; comparisons, scaling and the text form used in messages.
#include "data/files/TSprite.h"

#include <climits>
#include <cstdint>

namespace
{

// Any value other than the three named modes, including eTransparencyUndefined itself, prints as
// "eTransparencyUndefined".
const char* TransparencyModeName(int mode)
{
    switch (mode)
    {
        case TSprite::eTransparencyNone: return "eTransparencyNone";
        case TSprite::eTransparencyColorKey: return "eTransparencyColorKey";
        case TSprite::eTransparencyAlpha: return "eTransparencyAlpha";
        default: return "eTransparencyUndefined";
    }
}

// Sizes come from game files, so the product is formed in 64 bits and kept within int.
int ScaleLength(int length, short scale)
{
    // Adding 50 before dividing by 100 rounds to the nearest whole length; for example, 33 at
    // scale 150 gives (4950 + 50) / 100 = 50.
    const int64_t scaled = (static_cast<int64_t>(length) * scale + 50) / 100;
    if (scaled > INT_MAX)
        return INT_MAX;
    if (scaled < INT_MIN)
        return INT_MIN;
    return static_cast<int>(scaled);
}

} // namespace

TSprite::TSprite(const wxFileName& path)
    : fPath(path)
{
}

TSprite& TSprite::Assign(const TSprite& other)
{
    // The qualified call copies only TSprite's own members, so overrides in derived sprites can
    // call this and then copy their own.
    TSprite::operator=(other);
    return *this;
}

void TSprite::Reset()
{
    // Assigning a default sprite restores an empty path, a 0×0 cutting, scale 100, pause -1 and
    // the undefined transparency mode.
    TSprite::operator=(TSprite());
}

bool TSprite::operator==(const TSprite& other) const
{
    if (fTransparencyMode != other.fTransparencyMode)
        return false;
    // With equal modes other than colour key, sprites whose stored colours differ still compare
    // equal.
    if (fTransparencyMode == eTransparencyColorKey && fTransparencyColor != other.fTransparencyColor)
        return false;
    return fCutting == other.fCutting && fPath == other.fPath && fPosition == other.fPosition
        && fMirrored == other.fMirrored && fName == other.fName;
}

bool TSprite::DiffersVisibly(const TSprite& other) const
{
    // Paths are compared as text, so two spellings of the same file count as a visible difference.
    if (fPath.GetFullPath() != other.fPath.GetFullPath())
        return true;
    if (fCutting != other.fCutting)
        return true;
    return fTransparencyMode != other.fTransparencyMode;
}

wxString TSprite::ToString() const
{
    return wxString::Format(
        "{path='%s',position={x=%d,y=%d},transparency=%s,transpcolor=%d,"
        "cutting={x=%d,y=%d,width=%d,height=%d},pause=%d}",
        fPath.GetFullPath(), fPosition.x, fPosition.y, TransparencyModeName(fTransparencyMode),
        fTransparencyColor, fCutting.x, fCutting.y, fCutting.width, fCutting.height, fPause);
}

void TSprite::SetPosition(const wxPoint& position, short scale)
{
    fPosition = position;
    // The default scale of 0 keeps the sprite's current scale.
    if (scale > 0)
        fScale = scale;
}

void TSprite::SetTransparency(int mode, int color)
{
    fTransparencyMode = mode;
    // In other modes the old colour stays stored: operator== ignores it but ToString still prints
    // it.
    if (mode == eTransparencyColorKey)
        fTransparencyColor = color;
}

void TSprite::SetColorKey(int color)
{
    fTransparencyMode = eTransparencyColorKey;
    fTransparencyColor = color;
}

bool TSprite::IsEmpty() const
{
    return !fPath.IsOk() || fCutting.width == 0 || fCutting.height == 0;
}

int TSprite::GetScaledWidth() const
{
    // fScale is a percentage; for example, width 64 at scale 50 gives (3200 + 50) / 100 = 32.
    return ScaleLength(fCutting.width, fScale);
}

int TSprite::GetScaledHeight() const
{
    return ScaleLength(fCutting.height, fScale);
}

bool TSprite::IsTransparencyCompatible(const TSprite& other) const
{
    if (other.fTransparencyMode == eTransparencyUndefined)
        return true;
    // Only the colours are compared here, whatever mode this sprite has.
    if (other.fTransparencyMode == eTransparencyColorKey)
        return fTransparencyColor == other.fTransparencyColor;
    return fTransparencyMode == other.fTransparencyMode;
}
