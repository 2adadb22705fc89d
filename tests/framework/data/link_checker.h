// TCheckingLink: a data link that records every notification it receives and checks the data-link
// contract on each one (framework/data/data.h): the window never holds more rows than the link's
// BufferCount, ActiveRecord stays inside the rows it holds, Editing follows the dataset's state,
// ActiveChanged alternates, and a scroll's distance keeps the window on the current record. Any
// dataset kind can be run through it; failures are reported as test failures naming the event.
#pragma once

#include "framework/data/data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace datatest {

class TCheckingLink : public fw::TDataLink {
public:
    explicit TCheckingLink(fw::TDataSource* Source, int Buffers = 1) {
        SetBufferCount(Buffers);
        SetDataSource(Source);
    }

    // Every notification since the last Take, as "Active", "Editing", "Changed", "Scrolled(n)",
    // "Record", "Record(FIELD)", "Layout", "UpdateData", "CheckBrowse", "Focus(FIELD)".
    std::vector<std::string> Take() { return std::exchange(FLog, {}); }
    int Failures() const { return FFailures; }
    // The dataset's BOF when the link last heard of a new position or window, as a navigator reads it.
    bool Bof = true;

protected:
    void ActiveChanged() override {
        Note("Active");
        if (Active()) Bof = DataSet()->Bof();
    }
    void EditingChanged() override { Note("Editing"); }
    void DataSetChanged() override {
        Note("Changed");
        Bof = DataSet()->Bof();
    }
    void DataSetScrolled(fw::Integer Distance) override {
        Note("Scrolled(" + std::to_string(Distance) + ")");
        Bof = DataSet()->Bof();
        ExpectWithinWindow("Scrolled");
    }
    void RecordChanged(fw::TField* Field) override {
        Note(Field ? "Record(" + Field->FieldName() + ")" : "Record");
    }
    void LayoutChanged() override { Note("Layout"); }
    void UpdateData() override { Note("UpdateData"); }
    void CheckBrowseMode() override { Note("CheckBrowse"); }
    void FocusControl(fw::TField*& Field) override { Note("Focus(" + Field->FieldName() + ")"); }

private:
    void Note(const std::string& Event) {
        FLog.push_back(Event);
        Check(Event);
    }

    void Fail(const std::string& Event, const std::string& What) {
        ++FFailures;
        ADD_FAILURE() << "after " << Event << ": " << What << " (link rows " << RecordCount() << ", state "
                      << int(DataSet()->State()) << ", buffered " << DataSet()->BufferedRecordCount() << ")";
    }

    void ExpectWithinWindow(const std::string& Event) {
        if (Active() && RecordCount() > 0 && (ActiveRecord() < 0 || ActiveRecord() >= RecordCount()))
            Fail(Event, "ActiveRecord " + std::to_string(ActiveRecord()) + " outside 0.." +
                            std::to_string(RecordCount() - 1));
    }

    void Check(const std::string& Event) {
        fw::TDataSet* Set = DataSet();
        if (Event == "Active") {
            bool Expected = Set && Set->Active() && DataSource()->Enabled();
            if (Active() != Expected) Fail(Event, "Active() does not follow the dataset");
            if (Active() == FWasActive) Fail(Event, "ActiveChanged without a change");
            FWasActive = Active();
        }
        if (Event == "Editing" && Set && Editing() != (fw::InEditMode(Set->State()) && !ReadOnly()))
            Fail(Event, "Editing() does not follow the dataset's state");
        if (!Active()) return;
        if (RecordCount() > BufferCount()) Fail(Event, "RecordCount above BufferCount");
        if (Set->BufferCount() < BufferCount())
            Fail(Event, "the dataset buffers fewer rows than the link asks");
        if (Set->IsEmpty() != (RecordCount() == 0) && Set->State() != fw::dsInsert)
            Fail(Event, "RecordCount disagrees with the dataset's emptiness");
        ExpectWithinWindow(Event);
    }

    std::vector<std::string> FLog;
    bool FWasActive = false;
    int FFailures = 0;
};

} // namespace datatest
