// TPicture: the common interface of the picture file readers (PCX, GIF, JPEG, PNG): the size from
// the header, then the pixels of the image's cutting rectangle, read from a data file or window.
#pragma once

#include <wx/string.h>

#include <cstdint>

class TDataFile;
class TImage;

class TPicture
{
public:
    enum
    {
        eTypeNone = 0,
        eTypeJPEG = 1,
        eTypePCX = 2,
        eTypePNG = 3,
        eTypeGIF = 4,
    };

    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    virtual ~TPicture();

    // Reads the size from the start of the file; false (logged) when the file is not a readable
    // picture of this format.
    virtual bool ReadHeader(TDataFile& file, int& width, int& height) = 0;
    // Decodes the picture into the image, which is allocated at its cutting rectangle's size;
    // picture pixel (x, y) inside that rectangle goes to image pixel (x - left, y - top). Pixels
    // a short file never reaches keep their prior content.
    virtual bool ReadData(TDataFile& file, TImage& image) = 0;
    // Ends the use of the file; further calls do nothing. Always true.
    virtual bool Close() = 0;
    // Only the PNG picture can write; the others return false.
    virtual bool Write(const wxString& path, const TImage& image, int width, int height, int bytesPerPixel, bool withAlpha);

    int GetType() const { return fType; }

    // Stores one decoded picture row y of count pixels, given as red, green, blue (and alpha when
    // channels is 4), into the part of the image that the cutting rectangle covers.
    static void StoreRow(TImage& image, int64_t y, const uint8_t* pixels, int count, int channels);
    // The image row that picture row y of count pixels fills byte for byte (the cutting rectangle
    // spans the whole row and the image stores the same channels in red-green-blue order), so a
    // decoder can write it in place; null when the row needs StoreRow.
    static uint8_t* GetDirectRow(TImage& image, int64_t y, int count, int channels);

protected:
    explicit TPicture(int type);

private:
    int fType;
};
