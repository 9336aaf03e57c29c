#pragma once

#include <vector>

#include <QObject>

class QLineEdit;

namespace gw::ui {

// Typing "." in an address octet field moves on to the next octet field of the same group instead of
// inserting the dot; in the last field the dot is dropped and the focus stays. Other keys pass.
class OctetDotFilter final : public QObject {
    Q_OBJECT
public:
    // `order`: the group's octet fields in the order the dot moves through them.
    OctetDotFilter(std::vector<QLineEdit*> order, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QLineEdit*> order_;
};

} // namespace gw::ui
