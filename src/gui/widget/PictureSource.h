#pragma once
// Where the toolkit's windows find their pictures: the program's picture folder and its PNG
// loader. The program hands both down; the toolkit never reaches up for the loader itself.
// A source also knows the display scale its pictures are drawn for: whoever places one of
// its pictures places it at the scale's positions.
//
//   gs::PictureSource pictures{GetResourceDir(), &LoadPngFile};
//   const gs::PictureSource scaled = pictures.AtScale(vcl::TDisplayScale::ForDpi(144));
//   scaled.Load("close_n.png", bitmap);           // resource\150\close_n.png, 36 x 36

#include "vcl/core/Bitmap.h"
#include "vcl/core/DisplayScale.h"
#include "vcl/core/Exceptions.h"

#include <functional>
#include <string>
#include <utility>

namespace gs {

struct PictureSource {
    using Loader = std::function<void(const std::string& path, vcl::TBitmap& bitmap)>;

    PictureSource() = default;
    PictureSource(std::string pictureFolder, Loader loader, vcl::TDisplayScale drawnFor = {})
        : folder(std::move(pictureFolder)), load(std::move(loader)), scale(drawnFor) {}

    // The folder, with its trailing separator.
    std::string folder;
    // Decodes the file at a full path into the bitmap (32 bits, straight alpha). Raises the
    // class library's file-open error when the file cannot be opened.
    Loader load;
    // What the folder's pictures are drawn for.
    vcl::TDisplayScale scale;

    // The same pictures drawn for another scale: the folder of that scale's set, below the
    // folder of the design's (100 %) set.
    PictureSource AtScale(const vcl::TDisplayScale& other) const {
        PictureSource source = *this;
        source.folder = DesignFolder() + other.GetPictureFolder();
        source.scale = other;
        return source;
    }

    // Loads a picture of the folder by its file name.
    void Load(const std::string& fileName, vcl::TBitmap& bitmap) const {
        if (!load)
            throw vcl::EInvalidOperation("No picture loader for " + folder + fileName);
        load(folder + fileName, bitmap);
    }

private:
    std::string DesignFolder() const {
        const std::string own = scale.GetPictureFolder();
        return folder.substr(0, folder.size() - own.size());
    }
};

} // namespace gs
