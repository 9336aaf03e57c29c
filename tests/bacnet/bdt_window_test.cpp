/*
 * Drives the BDT editing window through its Qt grid and named buttons, and checks what it shows,
 * what it asks and what it writes to the project's BDT file. Each test gets a fresh window over a
 * newly opened project from the fixture. It usually calls on_show to reset and load the grid from
 * state.BdtFile, then types into cells and clicks buttons. It then inspects the prompts recorded
 * by the fixture, the file's bytes and w->table(). Expected texts come from state.LanguageTable by
 * index, and answers to questions are queued in prompts.answers before the click that asks them.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/bacnet/bdt_document.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/record_printers.hpp"
#include "support/result_checks.hpp"
#include "ui/bacnet/bdt_window.hpp"

namespace {

namespace fs = std::filesystem;
using gw::BdtTable;
using gw::test::control;

struct BdtWindowTest : gw::test::GuiFixture {
    std::unique_ptr<gw::BdtWindow> w;

    // The project is opened before the window is built, because the window is constructed from
    // ctx.
    BdtWindowTest() {
        open_new_project("Plant");
        w = std::make_unique<gw::BdtWindow>(ctx);
    }
    // Returns a language-table text by index, to compare against labels, tooltips and prompt
    // texts.
    std::string text(int i) const { return state.LanguageTable[i]; }
    template <typename T> T* c(const char* name) const { return control<T>(w.get(), name); }
    void click(const char* name) const { c<QPushButton>(name)->click(); }
    // The grid is the control named "ACG". As the tests use it, column 0 holds the row number, 1
    // the Enable check box, and 2 to 5 the address, mask, port and mnemonic.
    QTableWidget* grid() const { return c<QTableWidget>("ACG"); }
    std::string cell(int row, int column) const { return grid()->item(row, column)->text().toStdString(); }
    // Sets the item's text directly, with no editor open, so neither key handling nor the editor's
    // length limit applies.
    void type(int row, int column, const char* value) {
        grid()->item(row, column)->setText(QString::fromUtf8(value));
    }
    // Fills the four text columns of one row; the Enable check box keeps whatever on_show gave it.
    void fill(int row, const char* ip, const char* mask, const char* port, const char* mnemonic) {
        type(row, 2, ip);
        type(row, 3, mask);
        type(row, 4, port);
        type(row, 5, mnemonic);
    }
    // Writes the file directly with write_bdt, bypassing the window, so a test starts from a known
    // file. Rows past rows.size() keep BdtTable's reset values.
    void save_table(const std::vector<std::vector<std::string>>& rows) {
        BdtTable t;
        for (std::size_t r = 0; r < rows.size(); ++r)
            t.cells[r] = rows[r];
        // An ASSERT inside a void helper only returns from the helper on failure; the calling test
        // goes on.
        ASSERT_TRUE(gw::test::succeeded(gw::write_bdt(t, state.BdtFile)));
    }
};

TEST_F(BdtWindowTest, LayoutAndTexts) {
    EXPECT_EQ(w->size(), QSize(824, 337));
    EXPECT_EQ(w->windowTitle().toStdString(), text(2100));
    EXPECT_EQ(c<QLabel>("L_SW_Desc")->text().toStdString(), text(2101));
    ASSERT_EQ(grid()->rowCount(), 10);
    ASSERT_EQ(grid()->columnCount(), 6);
    const int widths[] = {40, 50, 130, 130, 100, 350};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid()->columnWidth(c), widths[c]);
        EXPECT_EQ(grid()->horizontalHeaderItem(c)->text().toStdString(), text(2114 + c));
        // Column c's tooltip is text 2119 + c, so columns 1 to 5 take texts 2120 to 2124, the same
        // five as Hint_BDT below. Column 0, the row number, has no tooltip.
        EXPECT_EQ(grid()->horizontalHeaderItem(c)->toolTip().toStdString(), c == 0 ? "" : text(2119 + c));
    }
    EXPECT_EQ(w->Hint_BDT,
              (std::vector<std::string>{text(2120), text(2121), text(2122), text(2123), text(2124)}));
    // The hint sits on the header, not on the cell at row 0, column 2.
    EXPECT_TRUE(grid()->item(0, 2)->toolTip().isEmpty());

    const char* buttons[] = {"Btn_OK",     "Btn_Cancel",  "Btn_DelRow",
                             "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"};
    // left starts at -1, so the first button passes at any x of 0 or more; each following button
    // must lie further right, which fixes the order of the buttons array.
    int left = -1;
    for (int i = 0; i < 6; ++i) {
        auto* b = c<QPushButton>(buttons[i]);
        ASSERT_NE(b, nullptr) << buttons[i];
        EXPECT_EQ(b->size(), QSize(110, 28));
        EXPECT_GT(b->x(), left); // left to right in this order
        left = b->x();
        // Button i takes text 2102 + i and tooltip 2108 + i; for example, Btn_DelRow (i = 2) takes
        // texts 2104 and 2110.
        EXPECT_EQ(b->text().toStdString(), text(2102 + i));
        EXPECT_EQ(b->toolTip().toStdString(), text(2108 + i));
    }
    // Texts are taken at creation only.
    const std::string ok = text(2102);
    // The language table is changed after construction; showing the window again must not relabel
    // the button.
    state.LanguageTable.set(2102, "Changed");
    w->on_show();
    EXPECT_EQ(c<QPushButton>("Btn_OK")->text().toStdString(), ok);
}

TEST_F(BdtWindowTest, ShowResetsThenLoads) {
    save_table({{"N", "10.0.0.1", "255.0.0.0", "47808", "first"}});
    w->on_show();
    // An edit and a copy made in one show must not survive the next on_show.
    type(4, 5, "typed and cancelled");
    click("Btn_CopyRow");
    w->on_show();
    EXPECT_FALSE(w->Do_Copy);
    EXPECT_EQ(grid()->item(0, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(cell(0, 2), "10.0.0.1");
    EXPECT_EQ(cell(0, 5), "first");
    for (int r = 1; r < 10; ++r) {
        // Column 0 numbers rows from 1, so grid row r shows r + 1.
        EXPECT_EQ(cell(r, 0), std::to_string(r + 1));
        // Reset rows are checked, matching BdtTable's reset Enable of "Y".
        EXPECT_EQ(grid()->item(r, 1)->checkState(), Qt::Checked);
        for (int c = 2; c < 6; ++c)
            EXPECT_EQ(cell(r, c), "") << r << "," << c;
    }
    EXPECT_FALSE(grid()->item(0, 0)->flags() & Qt::ItemIsEditable);
}

// Nothing typed is lost on OK: every row with an address is saved, moved up over the empty rows (the file
// ends at the first row without one), and text in a row without an address is only dropped after asking.
TEST_F(BdtWindowTest, OkValidatesThenSavesEveryRowWithAnAddressMovedUp) {
    w->on_show();
    fill(0, "192.168.1.10", "255.255.255.0", "47808", "one");
    fill(1, "192.168.2.10", "255.255.255.0", "47808", "two");
    fill(3, "192.168.4.10", "255.255.255.0", "47808", "four");
    grid()->item(2, 1)->setCheckState(Qt::Unchecked);
    // Row index 5 is unchecked, so its invalid address is not validated.
    fill(5, "999.1.1.1", "", "", ""); // disabled and invalid: not checked
    grid()->item(5, 1)->setCheckState(Qt::Unchecked);
    // Row index 1 stays enabled with an empty port, which makes it the first failing row.
    type(1, 4, ""); // enabled with an empty port
    click("Btn_OK");
    // The message is text 2125, then the one-based row number, then text 2128. Row index 1 gives
    // "2".
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{text(2125) + "2" + text(2128)});
    EXPECT_EQ(prompts.errors()[0], "Error row 2!! Port must be between 0 and 65535");
    // A failed check saves nothing, so the file still does not exist.
    EXPECT_FALSE(fs::exists(state.BdtFile));
    EXPECT_NE(w->result(), QDialog::Accepted);

    // Below the gap too, the row number is the one the user sees.
    prompts.clear();
    type(1, 4, "47809");
    // Row index 3 lies below the empty row index 2. Once the rows move up it would be the third
    // row, but the message still says "4", the number the grid shows.
    type(3, 4, "70000");
    click("Btn_OK");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{text(2125) + "4" + text(2128)});

    prompts.clear();
    type(3, 4, "47810");
    click("Btn_OK");
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The rows with an address, indices 0, 1, 3 and 5, are stored as rows 0 to 3 in grid order.
    // The unchecked row index 2 holds no text, so it is dropped without a question.
    BdtTable expected;
    expected.cells[0] = {"Y", "192.168.1.10", "255.255.255.0", "47808", "one"};
    expected.cells[1] = {"Y", "192.168.2.10", "255.255.255.0", "47809", "two"};
    expected.cells[2] = {"Y", "192.168.4.10", "255.255.255.0", "47810", "four"};
    expected.cells[3] = {"N", "999.1.1.1", "", "", ""};
    EXPECT_TRUE(gw::test::same_table(gw::read_bdt(state.BdtFile).value(), expected));

    // Shown again: the rows as saved, without the gaps.
    w->on_show();
    EXPECT_EQ(cell(2, 2), "192.168.4.10");
    EXPECT_EQ(cell(3, 2), "999.1.1.1");
    EXPECT_EQ(cell(4, 2), "");
}

// Only rows count: an element that is not a row takes no grid row and stays in the file, as does a row
// read without an address that is left as read (shown after the stored rows).
TEST_F(BdtWindowTest, TextInRowsWithoutAnAddressIsDroppedOnlyAfterAsking) {
    const std::string stored =
        "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" Port=\"1\" Mnemonic=\"kept\"/>";
    // A row element read without an address; the grid shows it after the stored rows.
    const std::string spare = "<row Port=\"5\" Mnemonic=\"spare, no address yet\"/>";
    // An element that is not a row: it takes no grid row and stays in the file.
    const std::string other = "<entry Mnemonic=\"not a row\"/>";
    gw::test::write_file(state.BdtFile, "<BACnet_BDT>" + stored + spare + other + "</BACnet_BDT>");
    w->on_show();
    EXPECT_EQ(cell(1, 5), "spare, no address yet");
    EXPECT_EQ(cell(2, 5), "");
    // Typing into row index 2 gives it text without an address, which makes it the user's row.
    type(2, 5, "spare port, address to follow");
    // Row index 6 has text but no address; its bad mask is not checked, because the row cannot be
    // saved anyway.
    fill(6, "", "bad mask", "x", ""); // not checked: it cannot be saved
    fill(8, "10.0.0.9", "255.0.0.0", "9", "nine");
    const std::string before = gw::test::read_file(state.BdtFile);

    // Answering No writes nothing and keeps the window open with the typed text.
    prompts.answers = {gw::Answer::No};
    click("Btn_OK");
    // Only edited rows without an address are listed: indices 2 and 6 become "3, 7". The spare row
    // at index 1 is left as read, so it is not named.
    const std::string question =
        "Rows without an IP Address cannot be saved: 3, 7. Do you want to save the table without them?";
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, gw::test::ScriptedPrompts::Kind::Warning);
    EXPECT_EQ(prompts.shown[0].text, question);
    EXPECT_EQ(prompts.shown[0].text, text(2400) + "3, 7" + text(2401));
    // No is the default button, so pressing Enter keeps the edits.
    EXPECT_EQ(prompts.default_buttons(), std::vector<gw::Answer>{gw::Answer::No});
    EXPECT_EQ(gw::test::read_file(state.BdtFile), before);
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(cell(2, 5), "spare port, address to follow");

    prompts.answers = {gw::Answer::Yes};
    click("Btn_OK");
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Expected order: the stored row, then the new row from index 8 moved up, then the spare row
    // and the other element as read, then the version comment the save appends.
    EXPECT_EQ(gw::test::read_file(state.BdtFile),
              "<BACnet_BDT>" + stored +
                  "<row Enable=\"Y\" IP_Address=\"10.0.0.9\" SubNet_Mask=\"255.0.0.0\" Port=\"9\" "
                  "Mnemonic=\"nine\"/>" +
                  spare + other + "</BACnet_BDT><!--SW_VERSION = 1.612-->");
}

// Escape ends a cell edit first; pressed again, it goes through Cancel, which asks before dropping edits.
TEST_F(BdtWindowTest, CancelAndEscapeAskBeforeDroppingChanges) {
    save_table({{"Y", "10.0.0.1", "255.0.0.0", "1", "first"}});
    const std::string before = gw::test::read_file(state.BdtFile);
    // Processing events after the key press lets any prompt or close happen before the checks run.
    const auto escape = [&](QWidget* target) {
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
    };
    // Returns the editor open at the current cell, or null while none is open.
    const auto editor = [&] { return grid()->indexWidget(grid()->currentIndex()); };
    const auto show = [&] {
        // Resetting the result to -1 makes a later Rejected come from this round, not from an
        // earlier close.
        w->setResult(-1);
        w->on_show();
        w->show();
    };

    // Unchanged, or changed and changed back: no question.
    show();
    // Changing a text and changing it back counts as no change, so Escape closes with Rejected
    // without asking.
    type(0, 5, "other");
    type(0, 5, "first");
    escape(grid());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w->result(), QDialog::Rejected);

    show();
    grid()->setCurrentCell(0, 5);
    grid()->editItem(grid()->item(0, 5));
    ASSERT_NE(editor(), nullptr);
    static_cast<QLineEdit*>(editor())->setText("first edited");
    QTest::keyClick(editor(), Qt::Key_Return); // the edit is committed
    QApplication::processEvents();
    ASSERT_EQ(cell(0, 5), "first edited");
    // A second editor is opened so that Escape can be shown to end only this edit.
    grid()->setCurrentCell(0, 4);
    grid()->editItem(grid()->item(0, 4));
    ASSERT_NE(editor(), nullptr);
    escape(editor()); // ends the edit only
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(w->isVisible());

    // Three answers for the three questions this test raises: Escape on the grid (No), the next
    // Cancel (No) and the last Cancel (Yes).
    prompts.answers = {gw::Answer::No, gw::Answer::No, gw::Answer::Yes};
    escape(grid());
    // Escape on the grid asks text 267 once; answering No keeps the window and the committed edit.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(267)});
    EXPECT_EQ(prompts.default_buttons(), std::vector<gw::Answer>{gw::Answer::No});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(cell(0, 5), "first edited");

    click("Btn_Cancel");
    EXPECT_TRUE(w->isVisible());

    // on_show reloads the file, so the earlier edit is gone; Insert Row alone then counts as a
    // change.
    show();
    grid()->setCurrentCell(3, 2);
    click("Btn_InsRow"); // a row operation is a change too
    click("Btn_Cancel");
    // All three questions read text 267. The third, answered Yes, closes with Rejected and leaves
    // the file untouched.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>(3, text(267)));
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gw::test::read_file(state.BdtFile), before);
}

TEST_F(BdtWindowTest, UnwritableFileIsReportedAndTheWindowStays) {
    w->on_show();
    // A directory at the file's path makes the write fail.
    fs::create_directories(state.BdtFile); // a directory in the way
    fill(0, "10.0.0.1", "255.0.0.0", "1", "");
    click("Btn_OK");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("BACnet_BDT.xml"), std::string::npos);
    EXPECT_NE(w->result(), QDialog::Accepted);
}

// A file that is not well-formed, or holds more rows than the table (which a save would lose): reported,
// the window does not open and the file stays as it is.
TEST_F(BdtWindowTest, AFileTheTableCannotHoldIsReportedAndTheWindowDoesNotOpen) {
    std::string eleven;
    // Eleven rows, one more than the grid's ten.
    for (int r = 1; r <= 11; ++r)
        eleven += "<row IP_Address=\"10.0.0." + std::to_string(r) + "\"/>";
    const struct {
        std::string document;
        std::string said;
    } cases[] = {
        {"<BACnet_BDT><row Enable=\"Y\" IP_Address=\"1.1.1.1\"></BACnet_BDT>", "BACnet_BDT.xml"},
        {"<BACnet_BDT>" + eleven + "</BACnet_BDT>", "BACnet_BDT.xml\" holds 11 rows; the table holds 10."},
    };
    for (const auto& c : cases) {
        prompts.clear();
        gw::test::write_file(state.BdtFile, c.document);
        // show_modal returns Rejected without any modal dialog opening, and reports exactly one
        // error.
        EXPECT_EQ(gw::test::expect_no_modal([&] { return w->show_modal(); }), QDialog::Rejected);
        ASSERT_EQ(prompts.errors().size(), 1u);
        EXPECT_NE(prompts.errors()[0].find(c.said), std::string::npos) << prompts.errors()[0];
        EXPECT_EQ(gw::test::read_file(state.BdtFile), c.document);
    }

    // Once the file is repaired the window opens again.
    prompts.clear();
    // An empty root loads, so the window opens modally. The callback clicks Cancel, which closes
    // without asking because nothing was edited.
    gw::test::write_file(state.BdtFile, "<BACnet_BDT/>");
    QWidget* opened = nullptr;
    EXPECT_EQ(gw::test::answer_modal([&] { return w->show_modal(); },
                                     [&](QWidget* m) {
                                         opened = m;
                                         control<QPushButton>(m, "Btn_Cancel")->click();
                                     }),
              QDialog::Rejected);
    // The modal dialog that opened is this window itself.
    EXPECT_EQ(opened, w.get());
    EXPECT_TRUE(prompts.shown.empty());
}

// OK without edits writes the file back as it was; a deleted row takes its own attributes with it and the
// next row keeps its own.
TEST_F(BdtWindowTest, OkKeepsWhatTheGridDoesNotShow) {
    // The document already ends with the comment that the save appends, so an unedited OK must
    // reproduce it byte for byte.
    const std::string document = "<BACnet_BDT Owner=\"plant\"><!--first-->"
                                 "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" "
                                 "Port=\"1\" Mnemonic=\"a\" Key=\"k1\"/>"
                                 "<row Enable=\"Y\" IP_Address=\"10.0.0.2\" SubNet_Mask=\"255.0.0.0\" "
                                 "Port=\"2\" Mnemonic=\"b\" Key=\"k2\"/>"
                                 "</BACnet_BDT><!--SW_VERSION = 1.612-->";
    gw::test::write_file(state.BdtFile, document);
    w->on_show();
    click("Btn_OK");
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(gw::test::read_file(state.BdtFile), document);

    w->on_show();
    // Deleting row 0 with Yes removes Key="k1" with it. The second row moves up keeping k2, and
    // the root comment stays before the first row.
    grid()->setCurrentCell(0, 2);
    prompts.answers = {gw::Answer::Yes};
    click("Btn_DelRow");
    click("Btn_OK");
    EXPECT_EQ(gw::test::read_file(state.BdtFile),
              "<BACnet_BDT Owner=\"plant\"><!--first-->"
              "<row Enable=\"Y\" IP_Address=\"10.0.0.2\" SubNet_Mask=\"255.0.0.0\" Port=\"2\" Mnemonic=\"b\" "
              "Key=\"k2\"/></BACnet_BDT><!--SW_VERSION = 1.612-->");
}

TEST_F(BdtWindowTest, CheckBoxStoresYAndN) {
    save_table({{"", "10.0.0.1", "255.0.0.0", "1", ""}, {"y", "10.0.0.2", "255.0.0.0", "1", ""}});
    w->on_show();
    // An empty Enable shows unchecked and a lower-case "y" shows checked, as check_bdt_rows also
    // treats "y" as enabled.
    EXPECT_EQ(grid()->item(0, 1)->checkState(), Qt::Unchecked); // empty after an insert or delete
    EXPECT_EQ(grid()->item(1, 1)->checkState(), Qt::Checked);
    // The table keeps the value as read until the box is toggled; then it holds "Y" or "N".
    EXPECT_EQ(w->table().cells[0][BdtTable::Enable], ""); // kept as read until toggled
    EXPECT_EQ(w->table().cells[1][BdtTable::Enable], "y");
    grid()->item(0, 1)->setCheckState(Qt::Checked);
    grid()->item(1, 1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(w->table().cells[0][BdtTable::Enable], "Y");
    EXPECT_EQ(w->table().cells[1][BdtTable::Enable], "N");
}

TEST_F(BdtWindowTest, DeleteAsksWithTheRowNumber) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= 10; ++r)
        rows.push_back({"N", "10.0.0." + std::to_string(r), "255.0.0.0", "1", ""});
    save_table(rows);
    w->on_show();
    grid()->setCurrentCell(1, 3);

    // The first Delete is answered No and leaves the row; the second is answered Yes.
    prompts.answers = {gw::Answer::No, gw::Answer::Yes};
    click("Btn_DelRow");
    EXPECT_EQ(cell(1, 2), "10.0.0.2");
    click("Btn_DelRow");
    // Both questions read text 2129 followed by the one-based row number, so row index 1 gives
    // "2".
    EXPECT_EQ(prompts.texts(), std::vector<std::string>(2, text(2129) + "2"));
    EXPECT_EQ(prompts.texts()[0], "Are you sure to delete the Row number 2");
    EXPECT_EQ(prompts.default_buttons(), std::vector<gw::Answer>(2, gw::Answer::No))
        << "Enter deletes nothing";
    // The rows below move up by one. The last row becomes fully empty, Enable included, so it
    // shows unchecked, while column 0 still numbers it 10.
    EXPECT_EQ(cell(1, 2), "10.0.0.3");
    EXPECT_EQ(cell(8, 2), "10.0.0.10");
    EXPECT_EQ(w->table().cells[9], (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_EQ(grid()->item(9, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(cell(9, 0), "10");
}

TEST_F(BdtWindowTest, InsertOnTheFirstRowOfAFullTableLosesTheLast) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= 10; ++r)
        rows.push_back({"Y", "10.0.0." + std::to_string(r), "255.0.0.0", "1", ""});
    save_table(rows);
    w->on_show();
    grid()->setCurrentCell(0, 2);
    click("Btn_InsRow");
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w->table().cells[0], (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_EQ(cell(1, 2), "10.0.0.1");
    EXPECT_EQ(cell(9, 2), "10.0.0.9");

    // Inserting on the last row only empties that row.
    grid()->setCurrentCell(9, 2);
    click("Btn_InsRow");
    EXPECT_EQ(w->table().cells[9], (std::vector<std::string>{"", "", "", "", ""}));
}

TEST_F(BdtWindowTest, CopyAndPaste) {
    save_table(
        {{"N", "10.0.0.1", "255.0.0.0", "47808", "source"}, {"Y", "10.0.0.2", "255.0.0.0", "1", "used"}});
    state.RowClipboard = {"Y", "1.1.1.1", "255.0.0.0", "1", "from an earlier show"};
    w->on_show();

    grid()->setCurrentCell(4, 1);
    // Before any Copy in this show, Paste is refused with text 1043, even though the clipboard
    // holds a row of the right shape.
    click("Btn_PasteRow");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{text(1043)});
    EXPECT_EQ(cell(4, 2), "");

    prompts.clear();
    grid()->setCurrentCell(0, 3);
    // Copy sets Do_Copy and puts the row's five cells into state.RowClipboard.
    click("Btn_CopyRow");
    EXPECT_TRUE(w->Do_Copy);
    EXPECT_EQ(state.RowClipboard,
              (std::vector<std::string>{"N", "10.0.0.1", "255.0.0.0", "47808", "source"}));

    // A row holding only its Enable mark takes the paste without a question.
    grid()->setCurrentCell(4, 1);
    click("Btn_PasteRow");
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w->table().cells[4], state.RowClipboard);
    // The pasted row carries Enable "N", so its check box turns off.
    EXPECT_EQ(grid()->item(4, 1)->checkState(), Qt::Unchecked);

    // A used row asks first.
    grid()->setCurrentCell(1, 2);
    // The first paste over a used row is answered No and keeps "used"; the second, answered Yes,
    // overwrites it. Both ask text 1041, with No as the default.
    prompts.answers = {gw::Answer::No, gw::Answer::Yes};
    click("Btn_PasteRow");
    EXPECT_EQ(cell(1, 5), "used");
    click("Btn_PasteRow");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>(2, text(1041)));
    EXPECT_EQ(prompts.default_buttons(), std::vector<gw::Answer>(2, gw::Answer::No));
    EXPECT_EQ(cell(1, 5), "source");

    // A clipboard of another shape.
    prompts.clear();
    // A two-cell clipboard instead of five is refused with text 1042.
    state.RowClipboard = {"a", "b"};
    click("Btn_PasteRow");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{text(1042)});
}

TEST_F(BdtWindowTest, EnterMovesToTheNextCellOnlyWhileTheSettingIsOn) {
    w->on_show();
    w->show();
    grid()->setFocus();
    grid()->setCurrentCell(0, 4);

    QTest::keyClick(grid(), Qt::Key_Return);
    QApplication::processEvents();
    // With the setting off, Return leaves the current cell where it is.
    EXPECT_EQ(grid()->currentColumn(), 4); // the grid's default: no move

    // The setting is read when the key is pressed, without another on_show. Return then moves
    // right, from (0,4) to (0,5).
    state.settings.EnableJumpFieldTables = true;
    QTest::keyClick(grid(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(std::make_pair(grid()->currentRow(), grid()->currentColumn()), std::make_pair(0, 5));
    // From the last column, Enter wraps to column 1 of the next row and skips the row-number
    // column.
    QTest::keyClick(grid(), Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_EQ(std::make_pair(grid()->currentRow(), grid()->currentColumn()), std::make_pair(1, 1));

    // While a cell is edited, Enter keeps the typed text and moves on.
    grid()->setCurrentCell(9, 5);
    grid()->editItem(grid()->item(9, 5));
    QLineEdit* editor = grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cell(9, 5), "typed");
    EXPECT_EQ(std::make_pair(grid()->currentRow(), grid()->currentColumn()), std::make_pair(0, 1));
}

TEST_F(BdtWindowTest, IpAddressTakesAtMost15Characters) {
    w->on_show();
    w->show();
    grid()->setCurrentCell(0, 2);
    grid()->editItem(grid()->item(0, 2));
    QLineEdit* editor = grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "192.168.100.2001");
    EXPECT_EQ(editor->text(), "192.168.100.200");
}

TEST_F(BdtWindowTest, HeaderDoubleClickFitsTheColumnOnlyWhileTheSettingIsOn) {
    w->on_show();
    w->show();
    type(0, 5,
         "a mnemonic far longer than the three hundred and fifty pixels the column has at the start of it");
    QHeaderView* header = grid()->horizontalHeader();
    // A point inside column 5's header section; the divider point below is that section's last
    // pixel, where the view's own fit would respond.
    const QPoint middle(header->sectionViewportPosition(5) + 20, header->height() / 2);

    const QPoint divider(header->sectionViewportPosition(5) + header->sectionSize(5) - 1,
                         header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, middle);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, divider); // the view's own fit, too
    // While DoubleClickAutoSize is off, both double-clicks leave the width at 350.
    EXPECT_EQ(grid()->columnWidth(5), 350);

    state.settings.DoubleClickAutoSize = true;
    // With the setting on, double-clicking the section widens column 5 to fit the long mnemonic.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, middle);
    EXPECT_GT(grid()->columnWidth(5), 350);
}

} // namespace
