#include <QLabel>

#include <gtest/gtest.h>

#include "ui/kit/click_label.hpp"
#include "ui/kit/window_kit.hpp"

namespace {

using namespace gw::ui;

// A configuration name or a language file's line that looks like markup is shown as written.
TEST(WindowKit, LabelsShowTheirTextAsWritten) {
    QWidget parent;
    const std::string text = "<b>Plant</b> <img src=\"x.png\"> &lt; A&&B";
    for (QLabel* label :
         {make<QLabel>(&parent, "L_Name"), static_cast<QLabel*>(make<ClickLabel>(&parent, "L_Link")),
          make_grey_bold_label(&parent, "L_Caption")}) {
        set_label(label, text);
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_EQ(label->text().toStdString(), "<b>Plant</b> <img src=\"x.png\"> &lt; A&B");
    }
}

} // namespace
