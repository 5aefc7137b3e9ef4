#pragma once
// Where the toolkit's windows find their pictures: the program's picture folder and its PNG
// loader. The program hands both down; the toolkit never reaches up for the loader itself.
//
//   gs::PictureSource pictures{GetResourceDir(), &LoadPngFile};

#include "vcl/core/Bitmap.h"
#include "vcl/core/Exceptions.h"

#include <functional>
#include <string>

namespace gs {

struct PictureSource {
    // The folder, with its trailing separator.
    std::string folder;
    // Decodes the file at a full path into the bitmap (32 bits, straight alpha). Raises the
    // class library's file-open error when the file cannot be opened.
    std::function<void(const std::string& path, vcl::TBitmap& bitmap)> load;

    // Loads a picture of the folder by its file name.
    void Load(const std::string& fileName, vcl::TBitmap& bitmap) const {
        if (!load)
            throw vcl::EInvalidOperation("No picture loader for " + folder + fileName);
        load(folder + fileName, bitmap);
    }
};

} // namespace gs
