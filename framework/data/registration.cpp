// The dataset layer's classes that forms stream, registered when the library loads.
#include "framework/core/class_registry.h"
#include "framework/data/data_link.h"
#include "framework/data/field_kinds.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"

namespace fw {

namespace {

// Hands the dataset layer's data source, dataset, session, database and field classes to
// RegisterClasses while this constant is being initialized. The comma expression runs the call and
// then yields true, so the constant exists to give the call a place to run. A new field class has
// to be added to this list to be registered here.
const bool Registered =
    (RegisterClasses({
         TDataSource::StaticClass(),    TTable::StaticClass(),         TQuery::StaticClass(),
         TSession::StaticClass(),       TDatabase::StaticClass(),      TStringField::StaticClass(),
         TIntegerField::StaticClass(),  TSmallintField::StaticClass(), TWordField::StaticClass(),
         TAutoIncField::StaticClass(),  TFloatField::StaticClass(),    TCurrencyField::StaticClass(),
         TBCDField::StaticClass(),      TBooleanField::StaticClass(),  TDateTimeField::StaticClass(),
         TDateField::StaticClass(),     TTimeField::StaticClass(),     TBytesField::StaticClass(),
         TVarBytesField::StaticClass(), TBlobField::StaticClass(),     TMemoField::StaticClass(),
         TGraphicField::StaticClass(),
     }),
     true);

} // namespace

} // namespace fw
