/*
 * Tests QtPrompts against real QMessageBox dialogs. answer_modal runs the asking call and passes
 * the modal box that appears to a second function, which inspects the box and ends it by clicking
 * a button, accepting or rejecting. The question cases check which button Enter would press and
 * the answer that button gives. The message case checks that text is shown without markup. The
 * filter conversion is tested here as well.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "support/modal.hpp"
#include "ui/kit/qt_prompts.hpp"

namespace {

using gw::Answer;

TEST(QtPrompts, FilterOfTheSystemBecomesQtsForm) {
    EXPECT_EQ(gw::QtPrompts::qt_filter("CSV (MS-DOS) (*.csv)|*.csv"), "CSV (MS-DOS) (*.csv)");
    EXPECT_EQ(gw::QtPrompts::qt_filter("XML File (*.xml)|*.xml"), "XML File (*.xml)");
    EXPECT_EQ(gw::QtPrompts::qt_filter("Bank|*.bin|All|*.*"), "Bank (*.bin);;All (*.*)");
}

// Enter presses the default button the question names; the answer is the button's.
TEST(QtPrompts, QuestionsOfferTheNamedDefaultButton) {
    gw::QtPrompts prompts;
    struct Case {
        const char* what;
        // ask takes the default button to name and returns the answer; yes_no turns the bool of
        // the two-button calls into an Answer, so every case compares Answers.
        std::function<Answer(Answer)> ask;
        Answer default_button;
    };
    const auto yes_no = [](bool yes) { return yes ? Answer::Yes : Answer::No; };
    const std::vector<Case> cases = {
        {"confirm, No", [&](Answer d) { return yes_no(prompts.confirm_yes_no("Delete?", d)); }, Answer::No},
        {"confirm, Yes", [&](Answer d) { return yes_no(prompts.confirm_yes_no("Go on?", d)); }, Answer::Yes},
        {"warning, No", [&](Answer d) { return yes_no(prompts.warning_yes_no("Replace?", d)); }, Answer::No},
        {"three buttons, Cancel", [&](Answer d) { return prompts.confirm_yes_no_cancel("Save?", d); },
         Answer::Cancel},
    };
    for (const Case& c : cases) {
        // Set by the box handler; it stays null when the box has no default button, and the ASSERT
        // after the modal turns that into a failure.
        QPushButton* offered = nullptr;
        const Answer answer = gw::test::answer_modal([&] { return c.ask(c.default_button); },
                                                     [&](QWidget* modal) {
                                                         auto* box = qobject_cast<QMessageBox*>(modal);
                                                         ASSERT_NE(box, nullptr);
                                                         offered = box->defaultButton();
                                                         // With no default button the box is rejected, so the
                                                         // modal ends and the loop can go on to the next
                                                         // case.
                                                         if (offered)
                                                             offered->click();
                                                         else
                                                             box->reject();
                                                     });
        ASSERT_NE(offered, nullptr) << c.what;
        // Clicking the offered default must give back the Answer that was named, for example
        // Cancel for the three-button question.
        EXPECT_EQ(answer, c.default_button) << c.what;
    }

    // Without a name, Yes stays the default.
    QPushButton* offered = nullptr;
    // Called without naming a default; clicking the offered default must make confirm_yes_no
    // return true.
    EXPECT_TRUE(gw::test::answer_modal([&] { return prompts.confirm_yes_no("Go on?"); },
                                       [&](QWidget* modal) {
                                           auto* box = qobject_cast<QMessageBox*>(modal);
                                           offered = box ? box->defaultButton() : nullptr;
                                           if (offered) offered->click();
                                       }));
    EXPECT_NE(offered, nullptr);
}

} // namespace

namespace {

// A message quotes file names and documents: whatever looks like markup in them is shown as written.
TEST(QtPrompts, MessagesShowTheirTextAsWritten) {
    gw::QtPrompts prompts;
    // The text holds a tag and an entity; shown as rich text, "<b>" would turn bold and "&lt;"
    // would become "<".
    const std::string text = "Cannot read \"PROJECTS/<b>Plant</b>/M_Bus.xml\": &lt;";
    // Starts as AutoText, so the check fails unless the box itself was set to PlainText.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    gw::test::answer_modal([&] { prompts.error(text); },
                           [&](QWidget* modal) {
                               auto* box = qobject_cast<QMessageBox*>(modal);
                               ASSERT_NE(box, nullptr);
                               format = box->textFormat();
                               shown = box->text();
                               box->accept();
                           });
    EXPECT_EQ(format, Qt::PlainText);
    // The shown text must equal the given text byte for byte.
    EXPECT_EQ(shown.toStdString(), text);
}

} // namespace
