/*
 * Keeps the single table of engine calls that the grid reads through BrimexCalls, and guarantees
 * that none of its entries is empty.
 */
#include "vantic/grid/brimex_calls.h"

namespace vantic {

namespace {

TxkBrimexCalls Absent() {
    TxkBrimexCalls calls;
    calls.IsLoaded = [] { return false; };
    calls.ReadPosition = [](fw::TDataSet*, TxkBrimexPosition&) { return false; };
    calls.FindIndexForField = [](fw::TDataSet*, const std::string&) { return 0; };
    calls.IndexFlip = [](fw::TDataSet*) {};
    calls.TableGo = [](fw::TDataSet*, int) {};
    calls.TableOrderPosSet = [](fw::TDataSet*, double) {};
    return calls;
}

// Built on first use, so a binding can register from a static initialiser in another source file,
// whatever order those run in.
TxkBrimexCalls& Current() {
    static TxkBrimexCalls calls = Absent();
    return calls;
}

} // namespace

const TxkBrimexCalls& BrimexCalls() {
    return Current();
}

void SetBrimexCalls(const TxkBrimexCalls& Calls) {
    const TxkBrimexCalls absent = Absent();
    TxkBrimexCalls& current = Current();
    // Calling an empty std::function throws, hence the fallback for each entry. It goes back to
    // the absent answer, not to the call set before.
    current.IsLoaded = Calls.IsLoaded ? Calls.IsLoaded : absent.IsLoaded;
    current.ReadPosition = Calls.ReadPosition ? Calls.ReadPosition : absent.ReadPosition;
    current.FindIndexForField = Calls.FindIndexForField ? Calls.FindIndexForField : absent.FindIndexForField;
    current.IndexFlip = Calls.IndexFlip ? Calls.IndexFlip : absent.IndexFlip;
    current.TableGo = Calls.TableGo ? Calls.TableGo : absent.TableGo;
    current.TableOrderPosSet = Calls.TableOrderPosSet ? Calls.TableOrderPosSet : absent.TableOrderPosSet;
}

} // namespace vantic
