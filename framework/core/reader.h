// TReader: builds components from the text form of a stream. Reading a tree:
//   1. every component is created through the class registry with the reader's owner, named,
//      flagged csLoading and csReading, given its reading parent, and its properties are set
//      through their setters in stream order; a property absent from the stream keeps the value
//      the constructor gave it;
//   2. component references are resolved once the whole tree is read (names relative to the
//      root, "Form2.DataSource1" through the loaded roots, see AddGlobalRoot); events are bound
//      to the methods the root publishes under the handler's name;
//   3. Loaded runs on every component read, root first, in reading order.
// Errors are exceptions: EParserError (bad text), EClassNotFound, EReadError naming the property.
// Components created by a read that fails are freed again.
#pragma once

#include "framework/core/filer.h"
#include "framework/core/form_text.h"
#include "framework/core/types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

class TPersistent;
class TPropInfo;

class TReader : public TFiler {
public:
    // Owner: the owner of a root the reader creates (nullptr for none).
    TReader(const TFormObject& Tree, TComponent* AOwner);
    ~TReader() override;
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    // Reads the tree into Root, or into a new root of the stream's class when Root is nullptr.
    TComponent* ReadRootComponent(TComponent* Root);

    void DefineProperty(const std::string& Name, std::function<void(TReader*)> ReadData,
                        std::function<void(TWriter*)> WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, std::function<void(TStream*)> ReadData,
                              std::function<void(TStream*)> WriteData, bool HasData) override;

    // Value lists, for DefineProperties.
    void ReadListBegin();
    bool EndOfList();
    void ReadListEnd();
    std::string ReadString();
    Integer ReadInteger();
    Int64 ReadInt64();
    bool ReadBoolean();
    double ReadFloat();
    std::string ReadIdent();
    Char ReadChar();

    // The owner and the parent given to the components now being read.
    TComponent* Owner() const { return FOwner; }
    TComponent* Parent() const { return FParent; }

    // Reads the properties and the children of the current stream object into Instance
    // (TComponent::ReadState calls it).
    void ReadData(TComponent* Instance);

private:
    struct TCursor {
        const std::vector<TFormValue>* Values;
        std::size_t Index;
    };

    void ReadComponent(const TFormObject& Object);
    void ReadProperty(TComponent* Component, const TFormProperty& Property);
    // Follows the property's path (Font.Name) from Instance and reads its value there.
    void ReadPath(TComponent* Component, TPersistent* Instance, const TFormProperty& Property);
    void ReadPropValue(TComponent* Component, TPersistent* Instance, const TPropInfo& Prop,
                       const TFormValue& Value, const std::string& Path);
    void ReadCollection(TComponent* Component, TPersistent* Collection, const TFormValue& Value,
                        const std::string& Path);
    void ReadDefined(TPersistent* Instance, const std::string& Name, const TFormValue& Value);
    void ResolveFixups();
    const TFormValue& NextValue();
    [[noreturn]] void InvalidValue() const;

    const TFormObject& FTree;
    const TFormObject* FObject = nullptr;
    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    // The defined property the stream holds now, and whether a DefineProperty claimed it.
    const std::string* FDefinedName = nullptr;
    const TFormValue* FDefinedValue = nullptr;
    bool FDefinedRead = false;
    std::vector<TCursor> FCursors;
    // The components this read made (the root first); an entry becomes nullptr when its
    // component is freed before the read is over, say by another component's Loaded.
    std::vector<TComponent*> FLoaded;
    TComponent* FLoadWatcher = nullptr;
    void Track(TComponent* Component);
};

// Reads form text into Root (or a new root owned by AOwner when Root is nullptr) and returns it.
TComponent* ReadComponentFromText(const std::string& Text, TComponent* Root, TComponent* AOwner = nullptr);
// The same, for form text from the stream's position to its end.
TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Root, TComponent* AOwner = nullptr);

} // namespace fw
