// TRuntimeFontList: the runtime fonts of the game's font objects with one current font, to which
// drawing, measuring and wrapping are forwarded. The engine owns one and selects the font of each
// text before it handles it.
#pragma once

#include "data/files/ValueLists.h"
#include "render/gl/TRuntimeFont.h"

#include <memory>
#include <vector>

class TObjectList;

class TRuntimeFontList
{
public:
    TRuntimeFontList();
    TRuntimeFontList(const TRuntimeFontList&) = delete;
    TRuntimeFontList& operator=(const TRuntimeFontList&) = delete;
    ~TRuntimeFontList();

    // Appends one font per Fonts object, in list order.
    void Build(const TObjectList& fonts);
    // The first font of that object becomes current; false and no current font when there is none.
    bool SelectFont(const TBrelloquinObject& font);
    // A negative index selects the last font, one past the end wraps around; the index used is
    // written back. Without fonts nothing is selected.
    void SelectFontByIndex(int& index);
    int GetCount() const { return static_cast<int>(fFonts.size()); }
    TRuntimeFont* GetCurrent() const { return fCurrent < fFonts.size() ? fFonts[fCurrent].get() : nullptr; }

    // Each does nothing, or answers zero, without a current font.
    void DrawText(const wxString& text, int alignment, const wxPoint& position, float alpha);
    void DrawLines(const TStringList& lines, const TIntList& widths, int alignment, const wxPoint& position,
                   float alpha);
    void MeasureText(const wxString& text, wxPoint& size) const;
    void MeasureLines(const TStringList& lines, wxPoint& size) const;
    int GetCharWidth(wxUniChar character) const;
    int GetLineHeight() const;
    void WrapText(const wxString& text, TStringList& lines) const;
    // Wraps each line to the width; a line that needs more than one is replaced by them in place.
    void WrapLines(TStringList& lines, int width) const;

private:
    std::vector<std::unique_ptr<TRuntimeFont>> fFonts;
    size_t fCurrent;
};
