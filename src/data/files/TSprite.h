// TSprite: a picture reference value (picture path, cutting rectangle, position, transparency,
// mirroring, scale and frame pause), held by sprite fields and sprite lists and extended by the
// renderer's image and texture-sprite classes.
#pragma once

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class TSprite
{
public:
    enum
    {
        eTransparencyUndefined = -1,
        eTransparencyNone = 0,
        eTransparencyColorKey = 1,
        eTransparencyAlpha = 2
    };

    TSprite() = default;
    TSprite(const TSprite& other) = default;
    explicit TSprite(const wxFileName& path);
    // Virtual because derived sprites are also held and released through this base.
    virtual ~TSprite() = default;

    TSprite& operator=(const TSprite& other) = default;
    // Derived sprites override this to copy their own members as well.
    virtual TSprite& Assign(const TSprite& other);

    void Reset();

    // Scale, pause and has-alpha do not take part; the colour counts only in colour-key mode.
    bool operator==(const TSprite& other) const;
    bool operator!=(const TSprite& other) const { return !(*this == other); }
    // Path text (not normalised), cutting rectangle or transparency mode differ.
    bool DiffersVisibly(const TSprite& other) const;
    wxString ToString() const;

    const wxString& GetName() const { return fName; }
    void SetName(const wxString& name) { fName = name; }
    const wxRect& GetCutting() const { return fCutting; }
    void SetCutting(const wxRect& cutting) { fCutting = cutting; }
    int GetCutWidth() const { return fCutting.width; }
    int GetCutHeight() const { return fCutting.height; }
    const wxPoint& GetPosition() const { return fPosition; }
    // The scale changes only when the given one is positive.
    void SetPosition(const wxPoint& position, short scale = 0);
    short GetScale() const { return fScale; }
    const wxFileName& GetPath() const { return fPath; }
    void SetPath(const wxFileName& path) { fPath = path; }
    int GetTransparencyMode() const { return fTransparencyMode; }
    int GetTransparencyColor() const { return fTransparencyColor; }
    // The colour is stored only together with colour-key mode.
    void SetTransparency(int mode, int color);
    void SetColorKey(int color);
    bool GetHasAlpha() const { return fHasAlpha; }
    void SetHasAlpha(bool hasAlpha) { fHasAlpha = hasAlpha; }
    bool IsMirrored() const { return fMirrored; }
    void SetMirrored(bool mirrored) { fMirrored = mirrored; }
    int GetPause() const { return fPause; }
    void SetPause(int pause) { fPause = pause; }

    // True unless the path is set and the cutting rectangle has both a width and a height.
    bool IsEmpty() const;
    // The cutting size scaled by the percentage, rounded half up.
    int GetScaledWidth() const;
    int GetScaledHeight() const;
    // Whether a picture loaded with this sprite's transparency can stand for the other sprite.
    bool IsTransparencyCompatible(const TSprite& other) const;

private:
    wxString fName;
    wxRect fCutting{0, 0, 0, 0};
    wxPoint fPosition{0, 0};
    int fTransparencyColor = 0;
    int fTransparencyMode = eTransparencyUndefined;
    wxFileName fPath;
    bool fHasAlpha = false;
    bool fMirrored = false;
    short fScale = 100;
    int fPause = -1;
};
