/*
 * Tests answer_modal, expect_no_modal and control on a dialog fixture holding an OK button and a
 * child dialog. EXPECT_NONFATAL_FAILURE checks the failure text each misuse adds.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "support/modal.hpp"

namespace {

using gw::test::answer_modal;
using gw::test::control;
using gw::test::expect_no_modal;

struct Modal : ::testing::Test {
    QDialog dialog;
    QDialog inner{&dialog};
    // Owned by the dialog through its parent, so the fixture never deletes it itself.
    QPushButton* ok = new QPushButton(&dialog);

    Modal() {
        dialog.setObjectName("Outer");
        inner.setObjectName("Inner");
        ok->setObjectName("Btn_OK");
        // Clicking OK accepts the dialog, which ends exec() with QDialog::Accepted.
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
};

TEST_F(Modal, TheAnswerReceivesTheWindowAndItsResultComesBack) {
    QWidget* seen = nullptr;
    // exec() runs its own event loop, in which the watch's timer fires and calls the answer.
    const int result = answer_modal([&] { return dialog.exec(); },
                                    [&](QWidget* m) {
                                        seen = m;
                                        control<QPushButton>(m, "Btn_OK")->click();
                                    });
    EXPECT_EQ(seen, &dialog);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(Modal, NoWindowFailsTheTest) {
    // open returns without showing anything, so the watch never answers.
    EXPECT_NONFATAL_FAILURE(answer_modal([] {}, [](QWidget*) {}), "no modal window appeared");
}

TEST_F(Modal, AWindowLeftOpenFailsTheTestAndIsClosed) {
    int result = -1;
    // The answer leaves the dialog open; the watch rejects it, so exec() returns Rejected, not the
    // -1 set above.
    EXPECT_NONFATAL_FAILURE(result = answer_modal([&] { return dialog.exec(); }, [](QWidget*) {}),
                            "Outer was left open");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(Modal, AWindowWhereNoneMayOpenFailsTheTestAndIsClosed) {
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = expect_no_modal([&] { return dialog.exec(); }), "Outer");
    EXPECT_EQ(result, QDialog::Rejected);
    // Nothing opens here, so no failure may be added.
    expect_no_modal([] {});
}

// The inner watch starts while the outer dialog is the active modal window, so it waits for the
// inner dialog. The outer watch has already stopped and does not take the inner one.
TEST_F(Modal, AWindowOpenedByTheAnswerIsAnsweredInTurn) {
    QWidget* inner_seen = nullptr;
    answer_modal([&] { dialog.exec(); },
                 [&](QWidget* outer) {
                     answer_modal([&] { inner.exec(); },
                                  [&](QWidget* m) {
                                      inner_seen = m;
                                      inner.reject();
                                  });
                     control<QPushButton>(outer, "Btn_OK")->click();
                 });
    EXPECT_EQ(inner_seen, &inner);
}

TEST_F(Modal, AMissingControlFailsTheTest) {
    QPushButton* found = ok;
    // control adds a failure and returns nullptr, replacing the button set above.
    EXPECT_NONFATAL_FAILURE(found = control<QPushButton>(&dialog, "Btn_Missing"), "Btn_Missing");
    EXPECT_EQ(found, nullptr);
}

} // namespace
