// The framework's exception family. Every failure the framework or the library raises derives from
// fw::Exception, whose Message() is the text shown to a person.
#pragma once

#include <exception>
#include <string>

namespace fw {

class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    const std::string& Message() const { return FMessage; }
    // Lets a handler that caught the exception by reference add to the text and pass the same
    // object on with a plain throw.
    void SetMessage(std::string Value) { FMessage = std::move(Value); }
    // The pointer leads into FMessage, so it holds only until SetMessage is called or the
    // exception is destroyed.
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The inherited constructor makes the message the only argument of a declared class, which differs
// from its base in type alone, so that handlers can select it. The closing semicolon is left to
// the place of use.
#define FW_DECLARE_EXCEPTION(Name, Base)                                                                     \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    }

FW_DECLARE_EXCEPTION(EListError, Exception);
FW_DECLARE_EXCEPTION(EStringListError, Exception);
FW_DECLARE_EXCEPTION(EOutOfMemory, Exception);
FW_DECLARE_EXCEPTION(EConvertError, Exception);
FW_DECLARE_EXCEPTION(EInvalidCast, Exception);
FW_DECLARE_EXCEPTION(EInvalidOperation, Exception);
FW_DECLARE_EXCEPTION(EInvalidPointer, Exception);
FW_DECLARE_EXCEPTION(EStreamError, Exception);
// A handler for EStreamError also receives these and the filer errors, EParserError included; a
// handler for a derived class must therefore stand before it.
FW_DECLARE_EXCEPTION(EFOpenError, EStreamError);
FW_DECLARE_EXCEPTION(EFCreateError, EStreamError);
FW_DECLARE_EXCEPTION(EReadError, EStreamError);
FW_DECLARE_EXCEPTION(EWriteError, EStreamError);
FW_DECLARE_EXCEPTION(EFilerError, EStreamError);
FW_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
FW_DECLARE_EXCEPTION(EComponentError, Exception);
FW_DECLARE_EXCEPTION(EPropertyError, Exception);
FW_DECLARE_EXCEPTION(EIniFileException, Exception);
FW_DECLARE_EXCEPTION(EOSError, Exception);
FW_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
FW_DECLARE_EXCEPTION(EResNotFound, Exception);

// A malformed form file: the message ends with the line and column of the fault.
class EParserError : public EFilerError {
public:
    EParserError(const std::string& What, int Line, int Column)
        : EFilerError(What + " (line " + std::to_string(Line) + ", column " + std::to_string(Column) + ")"),
          FLine(Line), FColumn(Column) {}
    int Line() const { return FLine; }
    int Column() const { return FColumn; }

private:
    int FLine;
    int FColumn;
};

} // namespace fw
