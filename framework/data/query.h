// TQuery: local SQL on the tables of a database. A SELECT opens as a dataset (its WHERE and
// ORDER BY give the records and their order; RequestLive lets the records be edited); ExecSQL runs
// CREATE TABLE and DROP TABLE. Parameters (":Name" in the text) are bound as values into the parsed
// statement, never pasted into its text.
#pragma once

#include "engine/sql/statement.h"
#include "framework/data/bde_dataset.h"

#include <memory>

namespace fw {

class TStringList;

class TParam {
public:
    const String& Name() const { return FName; }
    TFieldType DataType() const { return FDataType; }
    bool IsNull() const { return FValue.IsNull(); }
    const engine::TValue& Value() const { return FValue; }
    void SetValue(const engine::TValue& Value) { FValue = Value; }
    void Clear() { FValue = engine::TValue(); }
    String AsString() const { return engine::ToText(FValue); }
    void SetAsString(const String& Value) { Set(ftString, Value); }
    void SetAsInteger(Integer Value) { Set(ftInteger, Int64(Value)); }
    void SetAsFloat(double Value) { Set(ftFloat, Value); }
    void SetAsBoolean(bool Value) { Set(ftBoolean, Value); }
    void SetAsDate(TDateTime Value);
    void SetAsDateTime(TDateTime Value);

private:
    friend class TParams;
    void Set(TFieldType Type, engine::TValue Value) {
        FDataType = Type;
        FValue = std::move(Value);
    }
    String FName;
    TFieldType FDataType = ftUnknown;
    engine::TValue FValue;
};

class TParams {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TParam& Items(Integer Index) { return *FItems.at(static_cast<std::size_t>(Index)); }
    TParam* FindParam(const String& Name);
    // Raises "Parameter 'X' not found".
    TParam& ParamByName(const String& Name);
    // Makes the list hold these names in order, keeping the values of names it had.
    void Rebuild(const std::vector<String>& Names);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

class TQuery : public TDBDataSet {
    FW_CLASS(TQuery, TDBDataSet)

public:
    explicit TQuery(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TQuery>& P);

    TStrings* SQL() const;
    void SetSQL(TStrings* Value);
    TParams& Params() { return FParams; }
    Integer ParamCount() const { return FParams.Count(); }
    TParam& ParamByName(const String& Name) { return FParams.ParamByName(Name); }
    // Whether the text is scanned for ":Name" parameters.
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool Value);
    // Parses the statement; a change of SQL unprepares.
    bool Prepared() const { return FStatement != nullptr; }
    void SetPrepared(bool Value);
    void Prepare() { SetPrepared(true); }
    void UnPrepare() { SetPrepared(false); }
    bool RequestLive() const { return FRequestLive; }
    void SetRequestLive(bool Value);
    // A live query refuses to post a record its WHERE would not select.
    bool Constrained() const { return FConstrained; }
    void SetConstrained(bool Value) { FConstrained = Value; }
    // The result is kept in order whatever the direction, so this is only a promise of the caller.
    bool UniDirectional() const { return FUniDirectional; }
    void SetUniDirectional(bool Value) { FUniDirectional = Value; }
    // Rows changed by the last ExecSQL, or the rows a SELECT gave.
    Integer RowsAffected() const { return FRowsAffected; }
    // Runs a statement that gives no records; raises on failure.
    void ExecSQL();

protected:
    ~TQuery() override = default;
    engine::hDBICur CreateHandle() override;
    bool UsesView() const override { return true; }
    void BuildView(std::vector<TBookmark>& View) override;
    void InternalInitFieldDefs() override;
    void InternalPost() override;
    bool GetCanModify() const override;

private:
    void SQLChanged();
    // The statement text with every parameter replaced by a placeholder name.
    String PlaceholderText() const;
    engine::sql::TSelect BoundSelect();

    TStringList* FSQL;
    TParams FParams;
    std::vector<String> FParamOrder; // parameter name of each placeholder, in text order
    bool FParamCheck = true;
    std::unique_ptr<engine::sql::TStatement> FStatement;
    std::unique_ptr<engine::sql::TSelect> FSelect; // bound to the open table
    bool FRequestLive = false;
    bool FConstrained = false;
    bool FUniDirectional = false;
    Integer FRowsAffected = -1;
};

} // namespace fw
