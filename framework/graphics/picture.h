// TPicture: holds one graphic of any registered kind (BMP and PNG are built in), loads files by
// extension and streams by signature, and saves into streams (a blob) as BMP.
#pragma once

#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"

#include <memory>

namespace fw {

using TGraphicFactory = TGraphic* (*)();

struct TGraphicFormat {
    String Extension; // without the dot, lower case
    String Description;
    TClass GraphicClass;
    TGraphicFactory Factory;
};

class TPicture : public TPersistent {
    FW_CLASS(TPicture, TPersistent)

public:
    TPicture() = default;
    ~TPicture() override;

    // Nothing when the picture is empty.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value (a graphic of the same kind); nil empties the picture.
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap: any other kind is replaced by an empty bitmap.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    // A BMP or PNG from the stream's position to its end; an empty stream empties the picture.
    void LoadFromStream(TStream* Stream);
    // BMP, whatever the graphic's own format; nothing for an empty picture.
    void SaveToStream(TStream* Stream);

    void Assign(TPersistent* Source) override;

    static void RegisterFileFormat(const String& Extension, const String& Description, TClass GraphicClass,
                                   TGraphicFactory Factory);
    static const std::vector<TGraphicFormat>& FileFormats();

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    // A picture published as a property streams the binary property "Data": the graphic's class
    // name (a length byte and the name) and then the graphic's own bytes.
    void DefineProperties(TFiler* Filer) override;
    void Changed(TObject* Sender);

private:
    void Adopt(std::unique_ptr<TGraphic> Graphic);
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    std::unique_ptr<TGraphic> FGraphic;
};

} // namespace fw
