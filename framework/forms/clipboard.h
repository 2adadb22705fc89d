// TClipboard: the clipboard of the process. Text (CF_TEXT) goes through the back end, so with the
// SDL back end it is the system's clipboard; a bitmap (CF_BITMAP) is kept in the process. Like the
// system clipboard it holds one thing at a time: setting text drops the bitmap and assigning a
// picture drops the text, and text another program puts there drops the bitmap as well.
//
//   Clipboard()->Assign(Image->Picture());        // a picture (or bitmap) onto the clipboard
//   if (Clipboard()->HasFormat(CF_BITMAP)) Bitmap->Assign(Clipboard());
#pragma once

#include "framework/core/persistent.h"
#include "framework/core/types.h"

#include <memory>
#include <string>

namespace fw {

class TBitmap;

using TClipboardFormat = Word;
inline constexpr TClipboardFormat CF_TEXT = 1;
inline constexpr TClipboardFormat CF_BITMAP = 2;

class TClipboard : public TPersistent {
    FW_CLASS(TClipboard, TPersistent)

public:
    TClipboard();
    ~TClipboard() override;

    std::string AsText() const;
    void SetAsText(const std::string& Value);
    bool HasFormat(TClipboardFormat Format) const;
    void Clear();
    // Takes a copy of a TPicture's or TGraphic's image as a bitmap.
    void Assign(TPersistent* Source) override;

protected:
    // Gives a TBitmap or TPicture the clipboard's bitmap.
    void AssignTo(TPersistent* Dest) override;

private:
    // The bitmap, while the back end's text is still what it was when the bitmap came.
    TBitmap* Bitmap() const;

    std::unique_ptr<TBitmap> FBitmap;
    std::string FTextWithBitmap;
};

// The process's clipboard.
TClipboard* Clipboard();

} // namespace fw
