/*
 * Turns engine result codes into exceptions whose message text is looked up from the engine when
 * the exception is built.
 */
#include "framework/data/db_errors.h"

#include "engine/dbi.h"

namespace fw {

namespace {

std::string EngineText(engine::DBIResult Code) {
    // Zero-filled, so the text is empty if the engine writes nothing.
    char Text[engine::DBIMAXMSGLEN + 1] = {};
    engine::DbiGetErrorString(Code, Text);
    return Text;
}

} // namespace

EDBEngineError::EDBEngineError(engine::DBIResult ErrorCode)
    : EDatabaseError(EngineText(ErrorCode)), FErrorCode(ErrorCode) {}

// Detail goes on a second line; an empty Detail adds no line break.
EDBEngineError::EDBEngineError(engine::DBIResult ErrorCode, const std::string& Detail)
    : EDatabaseError(Detail.empty() ? EngineText(ErrorCode) : EngineText(ErrorCode) + "\n" + Detail),
      FErrorCode(ErrorCode) {}

void DatabaseError(const std::string& Message) {
    throw EDatabaseError(Message);
}

void Check(engine::DBIResult Status) {
    if (Status != engine::DBIERR_NONE) throw EDBEngineError(Status);
}

} // namespace fw
