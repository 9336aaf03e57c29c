/*
 * Holds what the system's modal windows share. Showing resets the document status, runs on_show
 * and refuses to open if document_read recorded a failure; exec checks the same status. Escape is
 * routed to the window's Cancel. A window sized by its content builds on content() and footer(),
 * and set_content_size fits it to the screen's available area, with a scroll area above a footer
 * that stays in sight. showEvent refits that layout each time the window appears.
 */
#include "ui/kit/gw_dialog.hpp"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "ui/kit/window_kit.hpp"

namespace gw::ui {

GwDialog::GwDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setFont(app_font());
}

int GwDialog::show_modal() {
    // Reset before on_show, so that a failure from an earlier showing does not carry over to this
    // one.
    document_ = Status();
    on_show();
    if (!document_loaded()) return QDialog::Rejected;
    centre_on_screen(this);
    return exec();
}

int GwDialog::exec() {
    if (!document_loaded()) return QDialog::Rejected; // nothing was read: there is nothing to show or save
    return QDialog::exec();
}

bool GwDialog::document_read(const Status& outcome) {
    document_ = outcome;
    // The outcome is kept even when it failed, because show_modal and exec check it later; the
    // result says whether the value read may be shown.
    return ctx_.prompts.report(outcome);
}

void GwDialog::make_titled_window(int width, int height) {
    make_fixed_window(this, width, height);
    add_title_panel(this, width);
}

void GwDialog::add_title_panel(QWidget* parent, int width) {
    const TitlePanel title = make_title_panel(parent, width);
    title_panel_ = title.panel;
    L_SW_Code = title.labels.L_SW_Code;
    L_SW_Desc = title.labels.L_SW_Desc;
    L_SW_Code->setText(qs(ctx_.state.SoftwareCode));
    L_SW_Code->adjustSize();
}

void GwDialog::set_subject(const std::string& text) {
    set_label(L_SW_Desc, text);
    L_SW_Desc->adjustSize();
}

// Escape is caught before QDialog's own handling, which would reject at once. This way a window
// whose Cancel asks before dropping edits gets to ask.
void GwDialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        cancel_by_escape();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GwDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (content_)
        fit_content(); // the screen, or the frame around the window, may differ from the last time
    else
        keep_on_screen();
}

QWidget* GwDialog::content() {
    if (!content_) {
        scroller_ = new QScrollArea(this);
        scroller_->setObjectName(QStringLiteral("SB_Content"));
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setWidgetResizable(false);
        content_ = new QWidget;
        content_->setObjectName(QStringLiteral("P_Content"));
        scroller_->setWidget(content_);
        // Lowered beneath the window's other children, such as the footer, so that they are drawn
        // over it.
        scroller_->lower();
    }
    return content_;
}

QWidget* GwDialog::footer(int height) {
    if (!footer_) {
        footer_ = new QWidget(this);
        footer_->setObjectName(QStringLiteral("P_Footer"));
    }
    // Only the height is set here; fit_content gives the footer its width and position.
    footer_->resize(footer_->width(), height);
    return footer_;
}

int GwDialog::footer_height() const {
    return footer_ ? footer_->height() : 0;
}

void GwDialog::set_content_size(QSize size) {
    // The content widget leaves out the footer: at 400x600 with a 40 px footer it is 400x560.
    content()->setFixedSize(size.width(), size.height() - footer_height());
    content_size_ = size;
    fit_content();
}

// Example: content 400x900 in a room of 1000x700, with a 17 px scroll bar. The height drops to 700
// and the width grows to 417 for the vertical bar; the width still fits, so no horizontal bar is
// added.
void GwDialog::fit_content() {
    const int foot = footer_height();
    QSize size = content_size_;
    if (const QScreen* screen = this->screen()) {
        const QSize frame = frameGeometry().size() - this->size();
        const QSize room = screen->availableGeometry().size() - frame;
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
        if (size.height() > room.height()) {
            size.setHeight(std::max(room.height(), 0));
            size.rwidth() += bar; // beside the content, not over it
        }
        if (size.width() > room.width()) {
            size.setWidth(std::max(room.width(), 0));
            // A horizontal bar needs height as well, but never more than the room allows.
            size.setHeight(std::min(size.height() + bar, std::max(room.height(), 0)));
        }
    }
    setFixedSize(size);
    // The scroller stops above the footer, which takes the bottom `foot` pixels.
    scroller_->setGeometry(0, 0, size.width(), std::max(size.height() - foot, 0));
    if (footer_) footer_->setGeometry(0, size.height() - foot, size.width(), foot);
    keep_on_screen();
}

void GwDialog::keep_on_screen() {
    // A hidden window has no frame to measure; showEvent calls this again once the window is
    // visible.
    if (!isVisible()) return;
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    // Only a resizable window is shrunk; a fixed-size one can only be moved.
    if (minimumSize() != maximumSize()) {
        const QSize fit = size().boundedTo(area.size() - frame).expandedTo(minimumSize());
        if (fit != size()) resize(fit);
    }
    const QRect outer = frameGeometry();
    QPoint to = outer.topLeft();
    // First pull the window back by its overhang on the right and at the bottom, then clamp it to
    // the top-left corner. When the window is larger than the area, its top-left edge therefore
    // stays on screen.
    if (outer.right() > area.right()) to.rx() -= outer.right() - area.right();
    if (outer.bottom() > area.bottom()) to.ry() -= outer.bottom() - area.bottom();
    to.setX(std::max(to.x(), area.left()));
    to.setY(std::max(to.y(), area.top()));
    if (to != outer.topLeft()) move(to);
}

} // namespace gw::ui
