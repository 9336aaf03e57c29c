#include <string>

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "ui/kit/gw_dialog.hpp"

namespace gw {
namespace {

// A window showing one document: what reading it gives is set by the test.
class DocumentWindow : public ui::GwDialog {
public:
    explicit DocumentWindow(AppContext& ctx) : GwDialog(ctx) {
        auto* ok = new QPushButton(this);
        ok->setObjectName("Btn_OK");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    Loaded<std::string> next = Loaded<std::string>::missing("defaults");
    std::string shown;

    void Set_Lang() override {}
    void on_show() override {
        shown.clear();
        if (document_read(next)) shown = next.value();
    }
};

struct GwDialogTest : test::GuiFixture {
    DocumentWindow w{ctx};

    int open_and_press_ok() {
        return test::answer_modal(
            [&] { return w.show_modal(); },
            [](QWidget* modal) { test::control<QPushButton>(modal, "Btn_OK")->click(); });
    }
};

// A document that cannot be read is told once and the window does not open, until a later show reads it.
// A missing document is no failure: its defaults are shown, silently.
TEST_F(GwDialogTest, AWindowWhoseDocumentCannotBeReadDoesNotOpen) {
    EXPECT_EQ(open_and_press_ok(), QDialog::Accepted);
    EXPECT_EQ(w.shown, "defaults");
    EXPECT_TRUE(prompts.shown.empty());

    w.next = Loaded<std::string>::failure("\"doc.xml\": not well-formed", "fallback");
    EXPECT_EQ(test::expect_no_modal([&] { return w.show_modal(); }), QDialog::Rejected);
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"\"doc.xml\": not well-formed"});
    EXPECT_EQ(w.shown, "");
    EXPECT_FALSE(w.document_loaded());
    EXPECT_EQ(test::expect_no_modal([&] { return w.exec(); }), QDialog::Rejected) << "nor by exec alone";
    EXPECT_EQ(prompts.errors().size(), 1u);

    prompts.clear();
    w.next = Loaded<std::string>::read("repaired");
    EXPECT_EQ(open_and_press_ok(), QDialog::Accepted);
    EXPECT_EQ(w.shown, "repaired");
    EXPECT_TRUE(prompts.shown.empty());
}

} // namespace
} // namespace gw
