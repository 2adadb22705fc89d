/*
 * Keeps one text or one bitmap for the process, with the text held by the back end and the bitmap
 * held here. Storing a bitmap also records the text of that moment, and a later difference marks
 * the bitmap as outdated. Reads of the bitmap go through that comparison.
 */
#include "framework/forms/clipboard.h"

#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture.h"

namespace fw {

FW_IMPLEMENT_CLASS(TClipboard)

TClipboard::TClipboard() = default;
// Defined here because unique_ptr needs the complete TBitmap, which the header only declares.
TClipboard::~TClipboard() = default;

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

TBitmap* TClipboard::Bitmap() const {
    // An outdated bitmap is hidden, not freed; the next SetAsText, Clear or Assign releases it.
    if (!FBitmap || Backend().ClipboardText() != FTextWithBitmap) return nullptr;
    return FBitmap.get();
}

std::string TClipboard::AsText() const {
    return Backend().ClipboardText();
}

void TClipboard::SetAsText(const std::string& Value) {
    FBitmap.reset();
    Backend().SetClipboardText(Value);
}

bool TClipboard::HasFormat(TClipboardFormat Format) const {
    switch (Format) {
    case CF_TEXT:
        return !Backend().ClipboardText().empty();
    case CF_BITMAP:
        return Bitmap() != nullptr;
    default:
        return false;
    }
}

void TClipboard::Clear() {
    FBitmap.reset();
    Backend().SetClipboardText("");
}

void TClipboard::Assign(TPersistent* Source) {
    TGraphic* graphic = nullptr;
    if (auto* picture = dynamic_cast<TPicture*>(Source))
        graphic = picture->Graphic();
    else
        graphic = dynamic_cast<TGraphic*>(Source);
    if (!graphic && !dynamic_cast<TPicture*>(Source)) {
        inherited::Assign(Source);
        return;
    }
    auto bitmap = std::make_unique<TBitmap>();
    if (auto* source = dynamic_cast<TBitmap*>(graphic)) {
        bitmap->Assign(source);
    } else if (graphic && !graphic->Empty()) {
        // Any other kind of picture goes on as the bitmap it draws.
        bitmap->SetSize(graphic->Width(), graphic->Height());
        bitmap->Canvas()->Draw(0, 0, graphic);
    }
    // The copy is finished before the old content goes. An empty picture therefore just clears the
    // clipboard.
    Clear();
    if (graphic && !graphic->Empty()) FBitmap = std::move(bitmap);
    // Read back after Clear, so the comparison uses the text as the back end reports it.
    FTextWithBitmap = Backend().ClipboardText();
}

void TClipboard::AssignTo(TPersistent* Dest) {
    TBitmap* bitmap = Bitmap();
    if (auto* picture = dynamic_cast<TPicture*>(Dest)) {
        picture->SetGraphic(bitmap);
        return;
    }
    if (auto* target = dynamic_cast<TBitmap*>(Dest)) {
        // Without a current bitmap the target becomes 0 by 0 and does not keep its old image.
        if (bitmap)
            target->Assign(bitmap);
        else
            target->SetSize(0, 0);
        return;
    }
    inherited::AssignTo(Dest);
}

} // namespace fw
