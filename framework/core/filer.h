// TFiler: what a persistent object sees of the form reader and writer while it streams values
// that are not published properties (DefineProperties). A class defines each extra value once,
// with the code that reads it, the code that writes it and whether there is anything to write:
//
//   void TMyList::DefineProperties(fw::TFiler* Filer) {
//       inherited::DefineProperties(Filer);
//       Filer->DefineProperty("Items", [this](fw::TReader* R) { ReadItems(R); },
//                             [this](fw::TWriter* W) { WriteItems(W); }, Count() > 0);
//   }
//
// The reader calls ReadData only when the stream holds the name; the writer calls WriteData only
// when HasData is true. Inside, use the value-list operations of TReader and TWriter
// (framework/core/reader.h, writer.h). Binary properties get a stream with the bytes.
#pragma once

#include <functional>
#include <string>

namespace fw {

class TComponent;
class TReader;
class TWriter;
class TStream;

class TFiler {
public:
    TFiler() = default;
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler() = default;

    virtual void DefineProperty(const std::string& Name, std::function<void(TReader*)> ReadData,
                                std::function<void(TWriter*)> WriteData, bool HasData) = 0;
    virtual void DefineBinaryProperty(const std::string& Name, std::function<void(TStream*)> ReadData,
                                      std::function<void(TStream*)> WriteData, bool HasData) = 0;

    // The component at the top of the stream; names in component references are relative to it.
    TComponent* Root() const { return FRoot; }

protected:
    TComponent* FRoot = nullptr;
};

} // namespace fw
