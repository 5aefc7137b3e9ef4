#pragma once
// The buttons made by the program's own factories (the view builder's CreateButton and
// CreateRadioButton), with bitmaps of the test standing for the picture files: a change to
// how the program sets its buttons up reaches these tests too.

#include "app/monitor/ViewBuilder.h"
#include "gui/controls/GsButton.h"
#include "gui/controls/GsRadioButton.h"
#include "gui/widget/PictureSource.h"

#include <memory>
#include <string>
#include <vector>

namespace buttontest {

constexpr vcl::TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

// The colours the program's view builder gives its buttons, as the tests expect them.
constexpr vcl::TColor kFontColor = Rgb(204, 204, 204);
constexpr vcl::TColor kHoveredColor = Rgb(75, 203, 254);
constexpr vcl::TColor kDisabledColor = Rgb(72, 72, 72);
constexpr vcl::TColor kSunkenColor = Rgb(50, 152, 217);

// The pictures a button gets, in the view builder's order (null: none).
struct Faces {
    const vcl::TBitmap* raised = nullptr;
    const vcl::TBitmap* sunken = nullptr;
    const vcl::TBitmap* hovered = nullptr;
    const vcl::TBitmap* disabled = nullptr;
    const vcl::TBitmap* focused = nullptr;
};

// The pictures a radio button gets, in the view builder's order (null: none).
struct RadioFaces {
    const vcl::TBitmap* uncheckedRaised = nullptr;
    const vcl::TBitmap* uncheckedHovered = nullptr;
    const vcl::TBitmap* checkedRaised = nullptr;
    const vcl::TBitmap* checkedHovered = nullptr;
    const vcl::TBitmap* uncheckedFocused = nullptr;
    const vcl::TBitmap* checkedFocused = nullptr;
};

// A picture folder whose files are the given bitmaps: each bitmap is named "<n>.face" by the
// order it was added in, and loading a name copies its bitmap. A null bitmap is no file
// (an empty name), as the factories take it.
class FaceFolder {
public:
    std::string Add(const vcl::TBitmap* face) {
        if (face == nullptr)
            return "";
        m_faces->push_back(face);
        return std::to_string(m_faces->size() - 1) + ".face";
    }

    gs::PictureSource Source() const {
        const auto faces = m_faces;
        return {kFolder, [faces](const std::string& path, vcl::TBitmap& bitmap) {
                    const std::size_t index = std::stoul(path.substr(sizeof(kFolder) - 1));
                    bitmap.Assign(faces->at(index));
                }};
    }

private:
    static constexpr char kFolder[] = "faces\\";
    std::shared_ptr<std::vector<const vcl::TBitmap*>> m_faces =
        std::make_shared<std::vector<const vcl::TBitmap*>>();
};

// The view builder's CreateButton over the bitmaps.
inline gs::GsButton* CreateButton(vcl::TWinControl* owner, int left, int top, const Faces& faces,
                                  const char* caption, const char* hint,
                                  vcl::TBitmap* inputBackground) {
    FaceFolder folder;
    const ButtonFiles files{folder.Add(faces.raised), folder.Add(faces.sunken),
                            folder.Add(faces.hovered), folder.Add(faces.disabled),
                            folder.Add(faces.focused)};
    return ::CreateButton(owner, folder.Source(), left, top, files, caption, hint, inputBackground);
}

// The view builder's CreateRadioButton over the bitmaps.
inline gs::GsRadioButton* CreateRadioButton(vcl::TWinControl* owner, int left, int top,
                                            const RadioFaces& faces, const char* caption,
                                            const char* hint, int groupIndex,
                                            vcl::TBitmap* inputBackground) {
    FaceFolder folder;
    const RadioButtonFiles files{
        folder.Add(faces.uncheckedRaised),  folder.Add(faces.uncheckedHovered),
        folder.Add(faces.uncheckedFocused), folder.Add(faces.checkedRaised),
        folder.Add(faces.checkedHovered),   folder.Add(faces.checkedFocused)};
    return ::CreateRadioButton(owner, folder.Source(), left, top, files, caption, hint, groupIndex,
                               inputBackground);
}

} // namespace buttontest
