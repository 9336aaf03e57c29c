#pragma once

#include <QComboBox>

namespace gw::ui {

// A drop-down list whose open list is wider than the field, for entries longer than the field is wide.
// The open list keeps its right edge under the field's right edge, so it grows to the left.
class WideDropDown final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Width of the open list: the widest entry's text + 12 + `extra`, plus a scroll bar when the list has
    // more entries than it shows at once. Measured when first needed (the list opens, or it is asked), so
    // that creating the window costs no text measuring.
    void fit_drop_down_width(int extra);
    int drop_down_width() const;

    void showPopup() override;

private:
    int extra_ = -1; // none asked for
    mutable int drop_down_width_ = -1;
};

} // namespace gw::ui
