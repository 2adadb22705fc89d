// The dataset layer's errors: EDatabaseError for the layer's own refusals ("Field 'X' not found"),
// EDBEngineError for a failed engine call, with the engine's result code and message.
#pragma once

#include "engine/types.h"
#include "framework/core/exceptions.h"

#include <string>

namespace fw {

FW_DECLARE_EXCEPTION(EDatabaseError, Exception);

class EDBEngineError : public EDatabaseError {
public:
    explicit EDBEngineError(engine::DBIResult ErrorCode);
    EDBEngineError(engine::DBIResult ErrorCode, const std::string& Detail);
    engine::DBIResult ErrorCode() const { return FErrorCode; }

private:
    engine::DBIResult FErrorCode;
};

[[noreturn]] void DatabaseError(const std::string& Message);
// Raises EDBEngineError for a non-zero result.
void Check(engine::DBIResult Status);

} // namespace fw
