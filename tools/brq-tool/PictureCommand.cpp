// brq-tool picture: decodes a picture file (PCX, GIF, JPEG or PNG, plain or an entry of the main
// container) through the player's readers and writes it with the player's PNG writer.
#include "ToolCommands.h"
#include "TToolOptions.h"

#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFileRegistry.h"
#include "render/picture/TImage.h"
#include "render/picture/TPictureGIF.h"
#include "render/picture/TPictureJPEG.h"
#include "render/picture/TPicturePCX.h"
#include "render/picture/TPicturePNG.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <memory>

namespace {

// The reader for the picture's own extension (an entry path's part before its first '#').
std::unique_ptr<TPicture> ChooseReader(const wxString& path)
{
    // The comparison ignores case: "Title.JPG" gives "jpg" and the JPEG reader.
    const wxString extension = wxFileName(TComposedEntryPath::StripSuffix(path)).GetExt().Lower();
    if (extension == "pcx")
        return std::make_unique<TPicturePCX>();
    if (extension == "gif")
        return std::make_unique<TPictureGIF>();
    if (extension == "jpg" || extension == "jpeg")
        return std::make_unique<TPictureJPEG>();
    if (extension == "png")
        return std::make_unique<TPicturePNG>();
    // No reader makes this a usage error before any file or container is opened.
    return nullptr;
}

} // namespace

int PictureCommand(const TToolArguments& arguments)
{
    TToolOptions options;
    wxString container;
    std::vector<wxString> positional;
    // --container takes a file and so consumes 2 arguments; a missing value is a bad value (-1).
    const auto ownOption = [&](const wxString& option, const wxString* value) {
        if (option != "--container")
            return 0;
        if (!value)
        {
            wxLogError("--container needs a file");
            return -1;
        }
        container = *value;
        return 2;
    };
    if (!options.Parse(arguments, ownOption, positional))
        return kToolUsage;
    if (positional.size() != 2)
    {
        wxLogError("picture needs a picture file and an output file");
        return kToolUsage;
    }
    const wxString& input = positional[0];
    std::unique_ptr<TPicture> reader = ChooseReader(input);
    if (!reader)
    {
        wxLogError("'%s' is not a PCX, GIF, JPEG or PNG file", input);
        return kToolUsage;
    }
    // The container is registered as the main one before OpenComposedPath, so an entry path in
    // INPUT can resolve. A plain file needs no --container.
    if (!container.empty() && !TComposedFileRegistry::OpenMainComposedFile(container, options.GetKeyString()))
        return kToolFailed;

    TDataFile file;
    if (!TComposedFileRegistry::OpenComposedPath(file, input))
    {
        wxLogError("Could not open picture '%s'", input);
        return kToolFailed;
    }
    int width = 0;
    int height = 0;
    // The header supplies the size that the cutting and allocation below need.
    if (!reader->ReadHeader(file, width, height))
        return kToolFailed;
    // Only a PNG reader is asked about alpha; the other readers fill an image without it.
    const auto* png = dynamic_cast<const TPicturePNG*>(reader.get());
    const bool alpha = png && png->DeliversAlpha();
    TImage image;
    image.SetPath(wxFileName(input));
    // The cutting covers the whole picture, 0,0 to width×height.
    image.SetCutting(wxRect(0, 0, width, height));
    if (!image.Allocate(alpha) || !reader->ReadData(file, image))
        return kToolFailed;
    reader->Close();

    TPicturePNG writer;
    // The PNG is written with the same alpha choice and bytes per pixel the image was filled with.
    return writer.Write(positional[1], image, width, height, image.GetBytesPerPixel(), alpha) ? kToolDone : kToolFailed;
}
