/*
 * Owns a single graphic and replaces it as a whole. Loading and assigning first build the new
 * graphic completely and then pass it to Adopt, so a load that throws leaves the old one in place.
 * A table of formats supplies the factories, searched by file extension, by class or by class
 * name. Blob streams carry no name, so their format is told from the leading bytes instead, and
 * only BMP and PNG are recognised there.
 */
#include "framework/graphics/picture.h"

#include "framework/core/class_impl.h"
#include "framework/core/filer.h"
#include "framework/graphics/codecs/codecs.h"
#include "framework/graphics/png_graphic.h"

#include <algorithm>
#include <cctype>

namespace fw {

FW_IMPLEMENT_CLASS(TPicture)

namespace {

// A local static is built on first use, so a format registered during static initialisation still
// finds the built-in entries in place, ahead of its own.
std::vector<TGraphicFormat>& Formats() {
    static std::vector<TGraphicFormat> formats = {
        {"bmp", "Bitmaps", TBitmap::StaticClass(), [] { return static_cast<TGraphic*>(new TBitmap); }},
        {"png", "Portable network graphics", TPortableNetworkGraphic::StaticClass(),
         [] { return static_cast<TGraphic*>(new TPortableNetworkGraphic); }},
    };
    return formats;
}

String Lower(String Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char c) { return std::tolower(c); });
    return Text;
}

const TGraphicFormat& FormatOfExtension(const String& FileName) {
    const std::size_t dot = FileName.find_last_of('.');
    const std::size_t slash = FileName.find_last_of('/');
    // A dot before the last slash belongs to a directory: "a.b/c" has no extension, while
    // "a.b/c.BMP" gives "bmp".
    const String extension = dot == String::npos || (slash != String::npos && dot < slash)
                                 ? String()
                                 : Lower(FileName.substr(dot + 1));
    // The first match wins, so registering an extension again does not replace the earlier entry.
    for (const TGraphicFormat& f : Formats())
        if (f.Extension == extension) return f;
    throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
}

std::unique_ptr<TGraphic> NewGraphicLike(const TGraphic* Graphic) {
    // The class must match exactly; a descendant of a registered class needs its own entry.
    for (const TGraphicFormat& f : Formats())
        if (f.GraphicClass == Graphic->ClassType()) return std::unique_ptr<TGraphic>(f.Factory());
    throw EInvalidGraphic("Unknown picture format " + Graphic->ClassName());
}

} // namespace

TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TClass GraphicClass,
                                  TGraphicFactory Factory) {
    Formats().push_back({Lower(Extension), Description, GraphicClass, Factory});
}

const std::vector<TGraphicFormat>& TPicture::FileFormats() {
    return Formats();
}

void TPicture::Adopt(std::unique_ptr<TGraphic> Graphic) {
    // Destroys the previous graphic, so pointers obtained earlier from Graphic or Bitmap end here.
    FGraphic = std::move(Graphic);
    // Takes over the graphic's OnChange, so later edits made directly to it reach the picture's
    // listeners.
    if (FGraphic) FGraphic->OnChange = [this](TObject* Sender) { Changed(Sender); };
    Changed(this);
}

void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
    // Passing the held graphic back is no change. Any other value is copied, and the caller keeps
    // ownership of it.
    if (Value == FGraphic.get()) return;
    if (!Value) {
        Adopt(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy = NewGraphicLike(Value);
    copy->Assign(Value);
    Adopt(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
    // Makes the cast below valid. On an empty picture this creates a bitmap and so raises
    // OnChange, even if the caller only meant to look.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Adopt(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const String& FileName) {
    std::unique_ptr<TGraphic> graphic(FormatOfExtension(FileName).Factory());
    graphic->LoadFromFile(FileName);
    Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const String& FileName) {
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream) {
    // Reads everything up front because the signature must be examined before a codec is chosen;
    // the codec then starts from the first byte of the memory copy.
    const TBytes data = ReadStreamBytes(Stream);
    if (data.empty()) {
        Adopt(nullptr);
        return;
    }
    TMemoryStream memory;
    WriteStreamBytes(&memory, data);
    memory.SetPosition(0);
    std::unique_ptr<TGraphic> graphic;
    if (IsPng(data))
        graphic = std::make_unique<TPortableNetworkGraphic>();
    else if (IsBmp(data))
        graphic = std::make_unique<TBitmap>();
    else
        throw EInvalidGraphic("Invalid graphic format: unknown picture format");
    graphic->LoadFromStream(&memory);
    Adopt(std::move(graphic));
}

void TPicture::SaveToStream(TStream* Stream) {
    if (!FGraphic || FGraphic->Empty()) return;
    if (dynamic_cast<TBitmap*>(FGraphic.get())) {
        FGraphic->SaveToStream(Stream);
        return;
    }
    // Converts through a temporary, leaving the held graphic in its own format.
    TBitmap bitmap;
    bitmap.Assign(FGraphic.get());
    bitmap.SaveToStream(Stream);
}

void TPicture::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
        FGraphic && !FGraphic->Empty());
}

void TPicture::ReadData(TStream* Stream) {
    Byte length = 0;
    // The length byte comes first: a graphic whose class name is TBitmap is stored as 7, the seven
    // letters, then its own data. The name must match a registered class, including case.
    Stream->ReadBuffer(&length, 1);
    String name(length, '\0');
    Stream->ReadBuffer(name.data(), length);
    for (const TGraphicFormat& f : Formats())
        if (name == f.GraphicClass->Name) {
            std::unique_ptr<TGraphic> graphic(f.Factory());
            graphic->LoadFromStream(Stream);
            Adopt(std::move(graphic));
            return;
        }
    throw EInvalidGraphic("Unknown picture format " + name);
}

void TPicture::WriteData(TStream* Stream) {
    // Needs a graphic to be held; DefineProperties passes false as its last argument when there is
    // none or it is empty.
    const String name = FGraphic->ClassName();
    const Byte length = static_cast<Byte>(name.size());
    Stream->WriteBuffer(&length, 1);
    Stream->WriteBuffer(name.data(), length);
    FGraphic->SaveToStream(Stream);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
    } else if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        // Copies the other picture's graphic, so the two never share one; an empty source empties
        // this picture.
        SetGraphic(picture->Graphic());
    } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(graphic);
    } else {
        inherited::Assign(Source);
    }
}

void TPicture::AssignTo(TPersistent* Dest) {
    // An empty picture has nothing to hand over and takes the inherited path, as does a
    // destination that is not a graphic.
    if (FGraphic && dynamic_cast<TGraphic*>(Dest)) {
        Dest->Assign(FGraphic.get());
        return;
    }
    inherited::AssignTo(Dest);
}

} // namespace fw
