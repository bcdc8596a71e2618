// The control layer's controls without a window (GLUT is not initialised in
// unit tests): live variables, limits, sync_live, callbacks, radio groups,
// static text, and the layout the control map reports.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "glui.h"
#include "glui_control_map.h"

namespace {

// Shared by all tests in the process, so a test that compares it must clear it first; SpinnerTest
// does so in SetUp, the others in their own first lines.
std::vector<int> callbackIds;
void recordId(int id) { callbackIds.push_back(id); }

// Every test gets a window of its own; windows live until the process ends.
GLUI* newWindow() {
    // Counts across tests, so that no two windows share a name and a search by name can find only
    // the one meant.
    static int n = 0;
    std::string name = "glui test " + std::to_string(++n);
    return GLUI_Master.create_glui(name.c_str(), 0, 10, 20);
}

// Gives each test a fresh window with three spinners: a float that clamps, a float that wraps and
// an integer that clamps. Each is bound by address to a member below, so a test can change the
// variable behind the control's back or read what the control wrote. The ids 5, 6 and 7 tell the
// callbacks apart.
class SpinnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        callbackIds.clear();
        glui = newWindow();
        panel = glui->add_panel("Values", GLUI_PANEL_EMBOSSED);
        clampSpinner = glui->add_spinner_to_panel(panel, "clamped:", GLUI_SPINNER_FLOAT, &clamped, 5, recordId);
        clampSpinner->set_float_limits(0, 75, GLUI_LIMIT_CLAMP);
        wrapSpinner = glui->add_spinner_to_panel(panel, "wrapped:", GLUI_SPINNER_FLOAT, &wrapped, 6, recordId);
        wrapSpinner->set_float_limits(-180, 180, GLUI_LIMIT_WRAP);
        intSpinner = glui->add_spinner_to_panel(panel, "count:", GLUI_SPINNER_INT, &count, 7, recordId);
        intSpinner->set_int_limits(0, 31, GLUI_LIMIT_CLAMP);
    }

    float clamped = 0, wrapped = 0;
    int count = 0;
    GLUI* glui = nullptr;
    GLUI_Panel* panel = nullptr;
    GLUI_Spinner* clampSpinner = nullptr;
    GLUI_Spinner* wrapSpinner = nullptr;
    GLUI_Spinner* intSpinner = nullptr;
};

TEST_F(SpinnerTest, UserEditBringsValueWithinLimitsIntoTheVariable) {
    struct {
        bool wrapping;
        float typed;
        float expected;
    } cases[] = {
        {false, 200, 75},  {false, -3, 0},    {false, 75, 75},  {false, 12.5f, 12.5f},
        {true, 200, -180}, {true, -200, 180}, {true, 180, 180}, {true, -180, -180},
    };
    for (const auto& c : cases) {
        GLUI_Spinner* spinner = c.wrapping ? wrapSpinner : clampSpinner;
        const float& variable = c.wrapping ? wrapped : clamped;
        spinner->user_set_float(c.typed);
        EXPECT_EQ(variable, c.expected) << spinner->get_label() << " " << c.typed;
        EXPECT_EQ(spinner->get_float_val(), c.expected) << spinner->get_label() << " " << c.typed;
    }
}

// A variable that moves by less than the digits shown (playback's clock
// between two refreshes) leaves the window unchanged, but the spinner's value
// always follows it exactly.
TEST_F(SpinnerTest, SyncLiveChangesTheWindowOnlyWhenTheDigitsShownChange) {
    // Each step is judged against the digits left by the one before. 12.5004 and 12.4996 both
    // still read 12.500, so nothing changes; 12.5006 reads 12.501 and does. The repeated 13.0
    // changes nothing.
    struct {
        float value;
        bool changesWindow;
    } steps[] = {{12.5f, true}, {12.5004f, false}, {12.4996f, false}, {12.5006f, true}, {13.0f, true}, {13.0f, false}};
    for (const auto& s : steps) {
        const unsigned long before = glui->get_content_changes();
        clamped = s.value;
        glui->sync_live();
        EXPECT_EQ(glui->get_content_changes() != before, s.changesWindow) << s.value;
        EXPECT_EQ(clampSpinner->get_float_val(), s.value);
    }
}

TEST_F(SpinnerTest, IntegerSpinnerHoldsIntegersWithinItsLimits) {
    // A float given to an integer spinner is rounded, not cut off: 3.6 becomes 4. The limits 0..31
    // then hold as for the float spinners, so 40 ends as 31 and -1 as 0.
    intSpinner->user_set_float(3.6f);
    EXPECT_EQ(count, 4);
    intSpinner->user_set_int(40);
    EXPECT_EQ(count, 31);
    EXPECT_EQ(intSpinner->get_int_val(), 31);
    intSpinner->user_set_int(-1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(intSpinner->shown_text(), "0");
}

TEST_F(SpinnerTest, UserEditRunsTheCallbackWithTheControlId) {
    clampSpinner->user_set_float(1);
    intSpinner->user_set_int(2);
    EXPECT_EQ(callbackIds, (std::vector<int>{5, 7}));
}

// A control keeps its own copy of the value. Assigning to the bound variable alone does not reach
// it; sync_live carries the new value over, and does so without running the callback.
TEST_F(SpinnerTest, ShowsTheLastKnownValueUntilSyncLive) {
    clamped = 30;
    count = 9;
    EXPECT_EQ(clampSpinner->get_float_val(), 0.0f);
    EXPECT_EQ(intSpinner->get_int_val(), 0);
    glui->sync_live();
    EXPECT_EQ(clampSpinner->get_float_val(), 30.0f);
    EXPECT_EQ(intSpinner->get_int_val(), 9);
    EXPECT_TRUE(callbackIds.empty()) << "sync_live is not a user's change";
}

// The limits work in both directions: a value the program itself puts out of range is corrected in
// the variable too, by the same rules as a typed one. Here 200 clamps to 75, -200 wraps to 180 and
// -5 clamps to 0.
TEST_F(SpinnerTest, SyncLiveWritesTheLimitedValueBack) {
    clamped = 200;
    wrapped = -200;
    count = -5;
    glui->sync_live();
    EXPECT_EQ(clamped, 75.0f);
    EXPECT_EQ(wrapped, 180.0f);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(clampSpinner->shown_text(), "75.000");
    EXPECT_EQ(wrapSpinner->shown_text(), "180.000");
    // Beyond the limits again: the control already shows the limit, and the
    // variable still gets it back.
    clamped = 300;
    glui->sync_live();
    EXPECT_EQ(clamped, 75.0f);
    EXPECT_EQ(clampSpinner->get_float_val(), 75.0f);
}

TEST_F(SpinnerTest, SyncLiveLeavesControlsWhoseVariablesDidNotChange) {
    // A spinner bound to no variable keeps what the user gave it.
    GLUI_Spinner* unbound = glui->add_spinner_to_panel(panel, "free:", GLUI_SPINNER_FLOAT);
    unbound->user_set_float(4.5f);
    // The edit has already stored 10 in the variable, so sync_live finds both sides equal and must
    // not bring back an older value.
    clampSpinner->user_set_float(10);
    glui->sync_live();
    EXPECT_EQ(unbound->get_float_val(), 4.5f);
    EXPECT_EQ(clampSpinner->get_float_val(), 10.0f);
    // Limits set later than the value apply at once, to control and variable.
    wrapped = 100;
    glui->sync_live();
    // 100 was fine within -180..180 but lies above the new upper limit. No sync_live follows, so
    // set_float_limits itself must correct both the control and the variable to 90.
    wrapSpinner->set_float_limits(-90, 90, GLUI_LIMIT_CLAMP);
    EXPECT_EQ(wrapped, 90.0f);
    EXPECT_EQ(wrapSpinner->get_float_val(), 90.0f);
}

TEST_F(SpinnerTest, ShowsFloatsWithThreeDecimals) {
    clampSpinner->user_set_float(1.23456f);
    EXPECT_EQ(clampSpinner->shown_text(), "1.235");
    // Rounded to three decimals this is a negative zero, which plain printf formatting would show
    // as -0.000; the control must drop the sign.
    wrapSpinner->user_set_float(-0.0001f);
    EXPECT_EQ(wrapSpinner->shown_text(), "0.000");
}

TEST(Button, ClickRunsTheCallbackWithTheId) {
    callbackIds.clear();
    GLUI* glui = newWindow();
    GLUI_Button* first = glui->add_button_to_panel(nullptr, "First", 3, recordId);
    GLUI_Button* second = glui->add_button_to_panel(nullptr, "Second", 0, recordId);
    // An empty callback is allowed: the click below must neither fail nor add an id, which is why
    // 4 is absent from the expected list. The other ids appear in the order of the clicks, not of
    // creation, and 0 is an id like any other.
    GLUI_Button* silent = glui->add_button_to_panel(nullptr, "Silent", 4, GLUI_CB());
    second->user_click();
    first->user_click();
    silent->user_click();
    EXPECT_EQ(callbackIds, (std::vector<int>{0, 3}));
}

TEST(RadioGroup, WritesTheIndexOfTheChosenButtonAndShowsTheVariable) {
    callbackIds.clear();
    int choice = 0;
    GLUI* glui = newWindow();
    GLUI_Panel* panel = glui->add_panel("Style");
    GLUI_RadioGroup* group = glui->add_radiogroup_to_panel(panel, &choice, 2, recordId);
    GLUI_RadioButton* a = glui->add_radiobutton_to_group(group, "A");
    GLUI_RadioButton* b = glui->add_radiobutton_to_group(group, "B");
    GLUI_RadioButton* c = glui->add_radiobutton_to_group(group, "C");
    // The group starts from the variable's value, 0, so the first button is chosen without a click
    // or a sync_live.
    EXPECT_TRUE(a->is_chosen());
    group->user_select(2);
    EXPECT_EQ(choice, 2);
    EXPECT_TRUE(c->is_chosen());
    // One selection gives one call, with the id of the group; the buttons are added without ids of
    // their own.
    EXPECT_EQ(callbackIds, std::vector<int>{2});
    choice = 1;
    // As with the spinners, the group still shows the user's choice until sync_live reads the
    // variable; then B turns on and C off together.
    EXPECT_EQ(group->get_int_val(), 2);
    glui->sync_live();
    EXPECT_EQ(group->get_int_val(), 1);
    EXPECT_EQ(b->shown_text(), "1");
    EXPECT_EQ(c->shown_text(), "0");
}

TEST(Checkbox, ToggleWritesOneOrZeroAndSyncLiveShowsTheVariable) {
    callbackIds.clear();
    int shown = 0;
    GLUI* glui = newWindow();
    GLUI_Checkbox* box = glui->add_checkbox("Show figure", &shown, 6, recordId);
    box->user_toggle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(box->shown_text(), "1");
    box->user_toggle();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(callbackIds, (std::vector<int>{6, 6}));

    shown = 5;  // any value but 0 ticks the box, and the variable then says 1
    glui->sync_live();
    EXPECT_EQ(box->get_int_val(), 1);
    EXPECT_EQ(shown, 1);
    shown = 0;
    glui->sync_live();
    EXPECT_EQ(box->shown_text(), "0");
    EXPECT_EQ(callbackIds.size(), 2u) << "sync_live is not a user's change";
}

// The caller may reuse its buffer after set_text. If the control kept only the pointer, the second
// strcpy would change the text it returns.
TEST(StaticText, SetTextCopiesTheText) {
    GLUI* glui = newWindow();
    GLUI_StaticText* text = glui->add_statictext_to_panel(nullptr, "Ready");
    char buffer[32];
    std::strcpy(buffer, "Working");
    text->set_text(buffer);
    std::strcpy(buffer, "Overwritten");
    EXPECT_STREQ(text->get_text(), "Working");
}

TEST(Master, FindsWindowsAndControlsByName) {
    GLUI* glui = newWindow();
    GLUI_Panel* left = glui->add_panel("Left");
    GLUI_Spinner* first = glui->add_spinner_to_panel(left, "knee:", GLUI_SPINNER_FLOAT);
    GLUI_Panel* right = glui->add_panel("Right");
    GLUI_Spinner* second = glui->add_spinner_to_panel(right, "knee:", GLUI_SPINNER_FLOAT);
    EXPECT_EQ(GLUI_Master.find_glui(glui->get_name().c_str()), glui);
    EXPECT_EQ(GLUI_Master.find_glui("no such window"), nullptr);
    EXPECT_EQ(glui->find_control("knee:"), first);
    // The second argument picks among controls of the same name, counted from 0 in the order they
    // were added, even across panels. Past the last match the result is null, as 2 shows with two
    // spinners named knee:.
    EXPECT_EQ(glui->find_control("knee:", 1), second);
    EXPECT_EQ(glui->find_control("knee:", 2), nullptr);
    EXPECT_EQ(glui->find_control("Right"), right);
    EXPECT_FALSE(glui->has_window());
}

void idle() {}

TEST(Master, RecordsTheIdleFunctionBeforeGlutIsInitialised) {
    GLUI_Master.set_glutIdleFunc(idle);
    EXPECT_EQ(GLUI_Master.get_glutIdleFunc(), &idle);
    // Null clears the recorded function, which also keeps this test's idle function from staying
    // set for tests that run later.
    GLUI_Master.set_glutIdleFunc(nullptr);
    EXPECT_EQ(GLUI_Master.get_glutIdleFunc(), nullptr);
}

// Splits the control map's text into one row per line and one field per tab-separated value. The
// window is placed at (100, 200), so the rectangles come out in screen coordinates that the caller
// can check against that corner.
std::vector<std::vector<std::string>> mapRows(const GLUI& glui) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(glui_control_map_lines(glui.get_name(), glui.get_controls(), 100, 200));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        size_t start = 0;
        // Empty fields are kept, since the columns are found by position: two tabs in a row yield
        // an empty string between them. What follows the last tab is added after the loop, so
        // seven tabs make eight fields.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

TEST(ControlMap, ListsEveryControlWithKindLabelShownTextAndScreenRectangle) {
    float value = 2.5f;
    int choice = 1;
    GLUI* glui = newWindow();
    GLUI_Panel* panel = glui->add_panel("Panel");
    glui->add_spinner_to_panel(panel, "value:", GLUI_SPINNER_FLOAT, &value);
    glui->add_separator();
    GLUI_Panel* plain = glui->add_panel("", GLUI_PANEL_NONE);
    glui->add_button_to_panel(plain, "Go");
    int ticked = 1;
    glui->add_checkbox_to_panel(plain, "Tick", &ticked);
    glui->add_statictext_to_panel(plain, "Ready");
    GLUI_RadioGroup* group = glui->add_radiogroup_to_panel(plain, &choice);
    glui->add_radiobutton_to_group(group, "One");
    glui->add_radiobutton_to_group(group, "Two");
    int width, height;
    glui->measure(width, height);

    const auto rows = mapRows(*glui);
    // Kind, label and shown text, in the order the controls were added, with each panel or group
    // ahead of what it contains. The variables' starting values show without a sync_live: 2.5 as
    // 2.500, the box as 1, and button Two as 1 because choice is 1.
    const std::vector<std::vector<std::string>> expected = {
        {"panel", "Panel", ""},      {"spinner", "value:", "2.500"}, {"separator", "", ""},
        {"panel", "", ""},           {"button", "Go", ""},           {"checkbox", "Tick", "1"},
        {"statictext", "", "Ready"}, {"radiogroup", "", ""},         {"radiobutton", "One", "0"},
        {"radiobutton", "Two", "1"},
    };
    // Must stop the test on a mismatch, because the loop indexes expected by the row number; the
    // check for eight fields below likewise guards the reads up to rows[i][7].
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 8u) << i;
        EXPECT_EQ(rows[i][0], glui->get_name());
        EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 1, rows[i].begin() + 4), expected[i]) << i;
        // Fields 4 to 7 are the rectangle: left, top, width and height. The size from measure
        // bounds its far edges, so a control that sticks out of the window fails here.
        const int x = std::stoi(rows[i][4]), y = std::stoi(rows[i][5]);
        const int w = std::stoi(rows[i][6]), h = std::stoi(rows[i][7]);
        // Inside the window, which sits at (100, 200) on the screen.
        EXPECT_GE(x, 100) << i;
        EXPECT_GE(y, 200) << i;
        EXPECT_GT(w, 0) << i;
        EXPECT_GT(h, 0) << i;
        EXPECT_LE(x + w, 100 + width) << i;
        EXPECT_LE(y + h, 200 + height) << i;
    }
}

}  // namespace
