#pragma once

#include <QLabel>

namespace gw::ui {

// A label that reports a click of the left mouse button, for the system's link labels.
class ClickLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace gw::ui
