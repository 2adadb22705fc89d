// What is typed into a combo box's edit part passes through the combo's own key methods before its
// key events and the edit: a subclass of the data-aware combo sees every key, can change or
// swallow a character, and what it lets through still starts the edit and reaches the field.
#include "tests/framework/dbctrls/fixture.h"

#include "framework/core/keys.h"

namespace fw::test {
namespace {

// Upper-cases 'a', swallows 'q' and logs every key it is handed.
class TKeyFilterCombo : public TDBComboBox {
public:
    using TDBComboBox::TDBComboBox;
    std::function<void(const std::string&)> Log;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override {
        Log("down " + std::to_string(Key));
        TDBComboBox::KeyDown(Key, Shift);
    }
    void KeyUp(Word& Key, TShiftState Shift) override {
        Log("up " + std::to_string(Key));
        TDBComboBox::KeyUp(Key, Shift);
    }
    void KeyPress(Char& Key) override {
        Log(std::string("press ") + Key);
        if (Key == 'a') Key = 'A';
        if (Key == 'q') Key = 0;
        if (Key) TDBComboBox::KeyPress(Key);
    }
};

class DBComboKeys : public DataControlTest {
protected:
    DBComboKeys() {
        Combo = Bound<TKeyFilterCombo>("Combo", "NAME", Rect(10, 10, 200, 31));
        Combo->Log = [this](const std::string& Entry) { Log(Entry); };
        Combo->OnKeyPress = [this](TObject*, Char& Key) { Log(std::string("event ") + Key); };
        Combo->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
            Log("event down " + std::to_string(Key));
        };
        Combo->OnKeyUp = [this](TObject*, Word& Key, TShiftState) { Log("event up " + std::to_string(Key)); };
    }
    TKeyFilterCombo* Combo;
};

TEST_P(DBComboKeys, TypedKeysPassTheComboKeyMethodsBeforeItsEventsAndTheEdit) {
    Combo->SetFocus();
    Combo->SelectAll();
    Type("aqz");
    EXPECT_EQ(Events, (Strings{"press a", "event A", "press q", "press z", "event z"}));
    EXPECT_EQ(Combo->Text(), "Az");
    EXPECT_EQ(People->State(), dsEdit);

    Events.clear();
    Press(VK_HOME);
    EXPECT_EQ(Events, (Strings{"down 36", "event down 36", "up 36", "event up 36"}));

    Other->SetFocus();
    EXPECT_EQ(FieldOf("NAME")->Text(), "Az");
    People->Post();
    EXPECT_EQ(StoredText("NAME"), "Az");
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DBComboKeys, ::testing::ValuesIn(TableKinds), KindName);

} // namespace
} // namespace fw::test
