#pragma once
// TPicture: the picture an image control shows, holding one TBitmap.
//
// The bitmap is made on first use and stays the same object for the picture's whole
// life: Assign copies pixels into it, so whoever borrowed GetBitmap() keeps a valid
// pointer. Every change of the bitmap, made through the picture or directly on the
// bitmap, fires the picture's OnChange with the picture as sender.

#include "vcl/core/Bitmap.h"
#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"

#include <memory>

namespace vcl {

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    const char* ClassName() const override { return "TPicture"; }

    TBitmap* GetBitmap();
    // Copies the bitmap into the picture's own (nullptr empties it).
    void SetBitmap(const TBitmap* bitmap);

    int GetWidth() const;
    int GetHeight() const;
    bool Empty() const { return GetWidth() == 0 || GetHeight() == 0; }

    // Takes a TPicture, a TBitmap, or nullptr (which empties the picture).
    void Assign(const TPersistent* source) override;

    const TNotifyEvent& GetOnChange() const { return m_onChange; }
    void SetOnChange(const TNotifyEvent& handler) { m_onChange = handler; }

protected:
    // Writes the picture into a TBitmap.
    void AssignTo(TPersistent* dest) const override;
    virtual void Changed();

private:
    void BitmapChanged(TObject* sender);

    std::unique_ptr<TBitmap> m_bitmap;
    TNotifyEvent m_onChange;
};

} // namespace vcl
