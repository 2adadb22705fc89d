/*
 * Runs a SQL text as a dataset or as a direct statement. When the text changes, SQLChanged closes
 * the query, drops the parsed statement and rebuilds the parameter list. Prepare parses the text,
 * with numbered placeholders for its parameters, into FStatement; CreateHandle copies that into
 * FSelect, puts in the current parameter values and binds it to the table's fields.
 * InternalInitFieldDefs, BuildView and InternalPost read FSelect, so CreateHandle must have run
 * before them.
 */
#include "framework/data/query.h"

#include "engine/index/expression.h"
#include "engine/sql/parser.h"
#include "engine/sql/select.h"
#include "framework/core/class_impl.h"
#include "framework/core/strings.h"
#include "framework/core/sysutils.h"
#include "framework/data/field_values.h"
#include "framework/data/session.h"

#include <algorithm>

namespace fw {

using namespace engine;

namespace {

// Starts the column name of each placeholder. PlaceholderText refuses SQL text that already holds
// this character, so a placeholder cannot be confused with a column written in the text.
constexpr char PlaceholderMark = '\x01';

bool IsNameStart(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsNameChar(char C) {
    return IsNameStart(C) || (C >= '0' && C <= '9');
}

// Calls Visit for every ":Name" outside quotes with its place and length, in text order.
template <class F> void ScanParams(const String& Text, F Visit) {
    for (std::size_t I = 0; I < Text.size(); ++I) {
        char C = Text[I];
        if (C == '\'' || C == '"') {
            std::size_t Close = Text.find(C, I + 1);
            // A doubled quote, as in 'it''s', closes one stretch and opens the next at once, so it
            // needs no case of its own. An unclosed quote skips the rest of the text.
            I = Close == String::npos ? Text.size() : Close;
        } else if (C == ':' && I + 1 < Text.size() && IsNameStart(Text[I + 1])) {
            std::size_t End = I + 1;
            while (End < Text.size() && IsNameChar(Text[End])) ++End;
            Visit(I, End - I);
            I = End - 1;
        }
    }
}

void BindOperand(sql::TOperand& Operand, const std::vector<String>& Order, TParams& Params) {
    if (!Operand.IsColumn || Operand.Column.empty() || Operand.Column[0] != PlaceholderMark) return;
    // The digits after the mark are an index into Order: placeholder 1 takes the second name found
    // in the text.
    TParam& Param = Params.ParamByName(Order.at(std::stoul(Operand.Column.substr(1))));
    Operand.IsColumn = false;
    Operand.Column.clear();
    Operand.Literal = Param.Value();
}

void BindParams(sql::TPredicate& Predicate, const std::vector<String>& Order, TParams& Params) {
    BindOperand(Predicate.Left, Order, Params);
    BindOperand(Predicate.Right, Order, Params);
    for (sql::TPredicate& Arg : Predicate.Args) BindParams(Arg, Order, Params);
}

} // namespace

// ---- parameters --------------------------------------------------------------------------------------

void TParam::SetAsDate(TDateTime Value) {
    // The ftDate form carries only the day, so a time of day in Value is dropped.
    Set(ftDate, DateTimeToEngine(Value, ftDate));
}

void TParam::SetAsDateTime(TDateTime Value) {
    Set(ftDateTime, DateTimeToEngine(Value, ftDateTime));
}

TParam* TParams::FindParam(const String& Name) {
    for (auto& Item : FItems)
        if (SameText(Item->Name(), Name)) return Item.get();
    return nullptr;
}

TParam& TParams::ParamByName(const String& Name) {
    TParam* Param = FindParam(Name);
    if (!Param) DatabaseError("Parameter '" + Name + "' not found");
    return *Param;
}

void TParams::Rebuild(const std::vector<String>& Names) {
    std::vector<std::unique_ptr<TParam>> Items;
    for (const String& Name : Names) {
        // A name used twice makes one parameter, whatever its case: Id, Name, ID gives two.
        if (std::any_of(Items.begin(), Items.end(), [&](const auto& P) { return SameText(P->Name(), Name); }))
            continue;
        // Entries already moved out are null, hence the test of P. Moving the pointer keeps the
        // same TParam object, so its type and value survive and references to it stay valid.
        auto Old = std::find_if(FItems.begin(), FItems.end(),
                                [&](const auto& P) { return P && SameText(P->Name(), Name); });
        if (Old != FItems.end()) {
            Items.push_back(std::move(*Old));
        } else {
            Items.push_back(std::make_unique<TParam>());
            Items.back()->FName = Name;
        }
    }
    FItems = std::move(Items);
}

// ---- the query ---------------------------------------------------------------------------------------

TQuery::TQuery(TComponent* AOwner) : TDBDataSet(AOwner), FSQL(new TStringList) {
    FSQL->OnChange = [this](TObject*) { SQLChanged(); };
}

void TQuery::Destroy() {
    inherited::Destroy();
    // Detached first, so that freeing the list cannot call back into SQLChanged.
    FSQL->OnChange = nullptr;
    FSQL->Free();
    FSQL = nullptr;
}

void TQuery::Published(TPublisher<TQuery>& P) {
    P.Bool("Constrained", &TQuery::Constrained, &TQuery::SetConstrained, false);
    P.Bool("ParamCheck", &TQuery::ParamCheck, &TQuery::SetParamCheck, true);
    P.Bool("RequestLive", &TQuery::RequestLive, &TQuery::SetRequestLive, false);
    P.Object("SQL", &TQuery::SQL, &TQuery::SetSQL);
    P.Bool("UniDirectional", &TQuery::UniDirectional, &TQuery::SetUniDirectional, false);
}

FW_IMPLEMENT_CLASS(TQuery)

TStrings* TQuery::SQL() const {
    return FSQL;
}

void TQuery::SetSQL(TStrings* Value) {
    FSQL->Assign(Value);
}

void TQuery::SetParamCheck(bool Value) {
    if (Value == FParamCheck) return;
    FParamCheck = Value;
    SQLChanged();
}

void TQuery::SetRequestLive(bool Value) {
    // CreateHandle picks the open mode from this flag, so it must not change under an open cursor.
    CheckInactive();
    FRequestLive = Value;
}

void TQuery::SQLChanged() {
    Close();
    FStatement.reset();
    FParamOrder.clear();
    // With ParamCheck off the order stays empty, and Rebuild then removes every parameter.
    if (FParamCheck)
        ScanParams(FSQL->Text(), [this](std::size_t At, std::size_t Length) {
            FParamOrder.push_back(FSQL->Text().substr(At + 1, Length - 1));
        });
    FParams.Rebuild(FParamOrder);
}

String TQuery::PlaceholderText() const {
    String Text = FSQL->Text();
    if (Text.find(PlaceholderMark) != String::npos) DatabaseError("Invalid character in SQL text");
    if (!FParamCheck) return Text;
    String Result;
    std::size_t Done = 0, Index = 0;
    ScanParams(Text, [&](std::size_t At, std::size_t Length) {
        Result += Text.substr(Done, At - Done);
        Result += "\"" + String(1, PlaceholderMark) + std::to_string(Index++) + "\"";
        Done = At + Length;
    });
    return Result + Text.substr(Done);
}

void TQuery::SetPrepared(bool Value) {
    if (Value == Prepared()) return;
    if (!Value) {
        Close();
        FStatement.reset();
        return;
    }
    auto Statement = std::make_unique<sql::TStatement>();
    std::string Message;
    if (DBIResult Code = sql::Parse(PlaceholderText(), *Statement, Message))
        throw EDBEngineError(Code, Message);
    // Stored only once parsing has succeeded, so a failure leaves the query unprepared.
    FStatement = std::move(Statement);
}

void TQuery::ExecSQL() {
    CheckInactive();
    Prepare();
    if (std::holds_alternative<sql::TSelect>(*FStatement)) {
        Open();
        FRowsAffected = RecordCount();
        Close();
        return;
    }
    // The engine gets the original text below, not the bound statement, so a parameter's value
    // would never reach it.
    if (!FParamOrder.empty()) DatabaseError("This statement takes no parameters");
    std::string Message;
    CheckOnDatabase([&](hDBIDb Db) { return DbiQExecDirect(Db, FSQL->Text().c_str(), Message); }, Message);
    FRowsAffected = 0;
}

hDBICur TQuery::CreateHandle() {
    Prepare();
    auto* Select = std::get_if<sql::TSelect>(FStatement.get());
    if (!Select) DatabaseError("The statement gives no records: use ExecSQL");
    hDBIDb Db = OpenDatabase();
    hDBICur Cursor = 0;
    Check(DbiOpenTable(Db, Select->Table.c_str(), nullptr, nullptr, nullptr, 0,
                       FRequestLive ? dbiREADWRITE : dbiREADONLY, dbiOPENSHARED, Cursor));
    try {
        CURProps Props;
        Check(DbiGetCursorProps(Cursor, Props));
        std::vector<FLDDesc> Descs(Props.iFields);
        Check(DbiGetFieldDescs(Cursor, Descs.data()));
        // A copy is bound, so FStatement keeps its placeholders and the next open can take new
        // parameter values without parsing again.
        FSelect = std::make_unique<sql::TSelect>(*Select);
        // Values go in before sql::Bind, because a placeholder name is not a field of the table.
        if (FSelect->HasWhere) BindParams(FSelect->Where, FParamOrder, FParams);
        std::string Message;
        if (DBIResult Code = sql::Bind(*FSelect, Descs, Message)) throw EDBEngineError(Code, Message);
    } catch (...) {
        // The cursor has not been returned to the caller yet, so it would stay open if it were not
        // closed here.
        DbiCloseCursor(Cursor);
        FSelect.reset();
        throw;
    }
    return Cursor;
}

void TQuery::InternalInitFieldDefs() {
    TBDEDataSet::InternalInitFieldDefs();
    std::vector<std::size_t> Selected = sql::SelectedFields(*FSelect, FieldDescs().size());
    // Copied because Clear empties the list the definitions come from. With the columns ID, NAME
    // and CITY, a selection of 2, 0 leaves CITY and ID in that order.
    TFieldDefs All = *FieldDefs();
    FieldDefs()->Clear();
    for (std::size_t Column : Selected) {
        const TFieldDef& Def = All.Items(static_cast<Integer>(Column));
        TFieldDef& Copy = FieldDefs()->Add(Def.Name, Def.DataType, Def.Size, Def.Required);
        Copy = Def;
    }
}

void TQuery::BuildView(std::vector<TBookmark>& View) {
    struct TEntry {
        std::vector<Byte> Record;
        TBookmark Bookmark;
    };
    std::vector<TEntry> Entries;
    const std::vector<FLDDesc>& Descs = FieldDescs();
    ScanRecords([&](const std::vector<Byte>& Record, const TBookmark& Bookmark) {
        // The record's bytes are kept only when there is an order to sort by after the scan;
        // otherwise the bookmark is enough.
        if (sql::Matches(*FSelect, index::BufferReader(Descs, Record.data())))
            Entries.push_back({FSelect->OrderBy.empty() ? std::vector<Byte>() : Record, Bookmark});
    });
    if (!FSelect->OrderBy.empty())
        std::stable_sort(Entries.begin(), Entries.end(), [&](const TEntry& A, const TEntry& B) {
            return sql::CompareForOrder(*FSelect, index::BufferReader(Descs, A.Record.data()),
                                        index::BufferReader(Descs, B.Record.data())) < 0;
        });
    View.reserve(Entries.size());
    for (TEntry& Entry : Entries) View.push_back(std::move(Entry.Bookmark));
    FRowsAffected = static_cast<Integer>(View.size());
}

void TQuery::InternalPost() {
    // Tested before the inherited post, so a record that fails the condition never gets that far.
    if (FConstrained && FSelect->HasWhere &&
        !sql::Evaluate(FSelect->Where, index::BufferReader(FieldDescs(), Buffer(ActiveRecord()).Data.data())))
        DatabaseError("The record does not satisfy the query's condition");
    TBDEDataSet::InternalPost();
}

bool TQuery::GetCanModify() const {
    // RequestLive alone is not enough: the inherited check must allow changes too.
    return FRequestLive && TBDEDataSet::GetCanModify();
}

} // namespace fw
